#pragma once

#include <optional>
#include <string>
#include <vector>

// The guest's sound cards, by their ALSA ids. snd-dummy's elements have
// capture switches only; QEMU's ES1370 (driver snd-ens1370, an AK4531
// codec) gives "Master", "Line" and "Aux" playback switches.
inline const std::string DummyCard = "Dummy";
inline const std::string SwitchCard = "AudioPCI";

// A card's simple mixer element as amixer, another program, sees and sets
// it.
struct ElementState {
    long value = 0; // the first channel's volume in the element's own range
    long min = 0;
    long max = 0;
    // Each channel's playback switch (true: sounding), in amixer's order;
    // empty when the element has none.
    std::vector<bool> playback;

    bool Sounding() const { return !playback.empty() && playback == std::vector<bool>(playback.size(), true); }
    bool Silent() const { return !playback.empty() && playback == std::vector<bool>(playback.size(), false); }
};

std::optional<ElementState> CardElement(const std::string& name, const std::string& card = DummyCard);
// Runs amixer -c CARD sset NAME SETTING; true when it succeeded.
bool SetCardElement(const std::string& name, const std::string& setting, const std::string& card = DummyCard);

// How amixer sees the elements' playback switches, as "Master on, Line off":
// "on" or "off" when all channels agree, "mixed" when they do not, "?" for
// an element without playback switches.
std::string SwitchesSeen(const std::string& card, const std::vector<std::string>& names);

// While it lives, ALSA's "default" device (the one the program's mixer
// opens) is the card given, in this process and the programs it starts.
class DefaultCard {
public:
    explicit DefaultCard(const std::string& card);
    ~DefaultCard();
    DefaultCard(const DefaultCard&) = delete;
    DefaultCard& operator=(const DefaultCard&) = delete;

private:
    std::optional<std::string> m_previous;
};
