#include "CardMixer.h"

#include "ProgramOutput.h"

#include <cstdlib>
#include <regex>

namespace {

// "Front Left: Playback 20 [47%] [on]" or, on an element with a common
// volume and both switches, "Front Left: 20 [47%] [-18.00dB] Playback [on]
// Capture [off]": the playback switch is the last [on]/[off] before
// "Capture".
std::optional<bool> PlaybackSwitch(const std::string& channelLine, bool capturePart)
{
    std::string playback = channelLine.substr(0, channelLine.find(" Capture"));
    if (capturePart && playback.find("Playback") == std::string::npos)
        return std::nullopt;
    const std::size_t on = playback.rfind("[on]");
    const std::size_t off = playback.rfind("[off]");
    if (on == std::string::npos && off == std::string::npos)
        return std::nullopt;
    if (off == std::string::npos)
        return true;
    return on != std::string::npos && on > off;
}

std::vector<bool> PlaybackSwitches(const std::string& text)
{
    // Only elements that announce a playback switch have one; a capture-only
    // element's [on] is its capture switch.
    static const std::regex capabilities(R"(Capabilities:[^\n]*\bpswitch\b)");
    std::vector<bool> switches;
    if (!std::regex_search(text, capabilities))
        return switches;
    const bool captureToo = text.find("Capture channels:") != std::string::npos;
    static const std::regex channel(R"(\n  (Front Left|Front Right|Mono): ([^\n]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), channel); it != std::sregex_iterator(); ++it) {
        if (const auto on = PlaybackSwitch((*it)[2].str(), captureToo))
            switches.push_back(*on);
    }
    return switches;
}

} // namespace

std::optional<ElementState> CardElement(const std::string& name, const std::string& card)
{
    const ProgramOutput output = RunProgram({"amixer", "-c", card, "sget", name});
    if (output.exitCode != 0)
        return std::nullopt;
    // "  Limits: -50 - 100" and "  Front Left: 20 [47%] [-18.00dB] ...", with
    // "Playback" before the numbers when the element has capture volume too.
    static const std::regex limits(R"(Limits: (?:Playback )?(-?\d+) - (-?\d+))");
    static const std::regex channel(R"(Front Left: (?:Playback )?(-?\d+) )");
    std::smatch range;
    std::smatch first;
    if (!std::regex_search(output.text, range, limits) || !std::regex_search(output.text, first, channel))
        return std::nullopt;
    return ElementState{std::stol(first[1].str()), std::stol(range[1].str()), std::stol(range[2].str()),
                        PlaybackSwitches(output.text)};
}

bool SetCardElement(const std::string& name, const std::string& setting, const std::string& card)
{
    // "--" keeps a negative value from reading as an option.
    return RunProgram({"amixer", "-q", "-c", card, "--", "sset", name, setting}).exitCode == 0;
}

std::string SwitchesSeen(const std::string& card, const std::vector<std::string>& names)
{
    std::string seen;
    for (const std::string& name : names) {
        const auto element = CardElement(name, card);
        const char* state = !element || element->playback.empty() ? "?"
            : element->Sounding()                                 ? "on"
            : element->Silent()                                   ? "off"
                                                                  : "mixed";
        seen += (seen.empty() ? "" : ", ") + name + " " + state;
    }
    return seen;
}

// ALSA's "default" control device takes its card from ALSA_CARD when set.
DefaultCard::DefaultCard(const std::string& card)
{
    if (const char* previous = std::getenv("ALSA_CARD"))
        m_previous = previous;
    setenv("ALSA_CARD", card.c_str(), 1);
}

DefaultCard::~DefaultCard()
{
    if (m_previous)
        setenv("ALSA_CARD", m_previous->c_str(), 1);
    else
        unsetenv("ALSA_CARD");
}
