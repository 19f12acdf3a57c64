#pragma once

#include <optional>
#include <string>

// Card 0's simple mixer elements as amixer, another program, sees and sets
// them.
struct ElementState {
    long value = 0; // the first channel's volume in the element's own range
    long min = 0;
    long max = 0;
};

std::optional<ElementState> CardElement(const std::string& name);
// Runs amixer -c 0 sset NAME SETTING; true when it succeeded.
bool SetCardElement(const std::string& name, const std::string& setting);
