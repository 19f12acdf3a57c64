#include "CardMixer.h"

#include "ProgramOutput.h"

#include <regex>

std::optional<ElementState> CardElement(const std::string& name)
{
    const ProgramOutput output = RunProgram({"amixer", "-c", "0", "sget", name});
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
    return ElementState{std::stol(first[1].str()), std::stol(range[1].str()), std::stol(range[2].str())};
}

bool SetCardElement(const std::string& name, const std::string& setting)
{
    // "--" keeps a negative value from reading as an option.
    return RunProgram({"amixer", "-q", "-c", "0", "--", "sset", name, setting}).exitCode == 0;
}
