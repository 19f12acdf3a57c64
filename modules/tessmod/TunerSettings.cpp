/*
 * Reads the module's settings from environment variables, checks the dongle sample rate against
 * the receiver's decimation, picks the band region from the setting or the locale, and lists a
 * folder's radio nodes in numeric order.
 */
#include "TunerSettings.h"
#include "sdr/FmChannel.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// An unset variable and one set to an empty string both give the fallback.
std::string Environment(const char* name, const std::string& fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The receiver's chain decimates the dongle's samples by a whole number to
// its multiplex rate; the RTL2832 runs up to 2.4 Msps without dropping any.
constexpr unsigned LowestSampleRate = 1'024'000;
constexpr unsigned HighestSampleRate = 2'400'000;

// The whole text must be a number: "2048000x" fails the end check and gives the default. A rate
// must be a whole multiple of the multiplex rate, so "2304000" (9 × 256000) is kept, but "2400000"
// (9.375 ×) falls back to the default.
unsigned SampleRate(const std::string& text)
{
    unsigned rate = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    if (!whole || rate < LowestSampleRate || rate > HighestSampleRate || rate % FmChannel::MultiplexRate != 0)
        return DefaultSdrSampleRate;
    return rate;
}

}

TunerSettings SettingsFromEnvironment()
{
    TunerSettings settings;
    settings.tuner = Environment("SOLVANE_TUNER");
    settings.region = Environment("SOLVANE_TUNER_REGION");
    settings.sound = Environment("SOLVANE_TUNER_SOUND");
    settings.output = Environment("SOLVANE_TUNER_OUTPUT", settings.output);
    const std::string ppm = Environment("SOLVANE_TUNER_PPM");
    // A failed parse leaves ppm at 0. A number followed by other text, such as "12x", still gives
    // 12.
    std::from_chars(ppm.data(), ppm.data() + ppm.size(), settings.ppm);
    settings.sampleRate = SampleRate(Environment("SOLVANE_TUNER_RATE"));
    return settings;
}

BandRegion ChosenRegion(const TunerSettings& settings)
{
    if (const std::optional<BandRegion> region = RegionFromName(settings.region))
        return *region;
    // "ja_JP", "en_US": the country follows the underscore.
    const std::string name = QLocale::system().name().toStdString();
    const std::size_t underscore = name.find('_');
    // A locale name without an underscore, such as "C", gives an empty code, which RegionOfCountry
    // maps to the world band.
    return RegionOfCountry(underscore == std::string::npos ? std::string() : name.substr(underscore + 1));
}

std::vector<std::string> RadioNodes(const std::string& folder)
{
    const std::regex radioName("radio([0-9]+)");
    // The captured number is kept beside the path so that the sort is numeric: radio2 comes before
    // radio10, though "radio10" < "radio2" as strings.
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
    // With the error_code form, a folder that is missing or unreadable yields no entries instead
    // of throwing, so the list comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, radioName))
            found.emplace_back(std::stoi(match[1]), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> nodes;
    for (auto& [number, path] : found)
        nodes.push_back(std::move(path));
    return nodes;
}
