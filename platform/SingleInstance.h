#pragma once

#include <string>

// What came of claiming the system-wide name for this process. A claim lasts
// until the process ends, however it ends: a crashed copy never blocks the
// next start.
struct SingleInstanceClaim {
    enum class Result {
        Claimed,       // this process holds the name
        HeldElsewhere, // another running copy holds it
        Unguarded,     // the name cannot be claimed here at all; the program runs without it
        Refused        // the place that keeps the claim is not safe to use
    };
    Result result = Result::Unguarded;
    // For Refused: what is wrong, naming the path, as the user is told.
    std::string problem;
};

// The same user gets the same claim in every environment: nothing in it
// depends on environment variables.
SingleInstanceClaim ClaimSingleInstance(const std::string& name);
