#include "TunerSettings.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

std::string Environment(const char* name, const std::string& fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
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
    std::from_chars(ppm.data(), ppm.data() + ppm.size(), settings.ppm);
    return settings;
}

BandRegion ChosenRegion(const TunerSettings& settings)
{
    if (const std::optional<BandRegion> region = RegionFromName(settings.region))
        return *region;
    // "ja_JP", "en_US": the country follows the underscore.
    const std::string name = QLocale::system().name().toStdString();
    const std::size_t underscore = name.find('_');
    return RegionOfCountry(underscore == std::string::npos ? std::string() : name.substr(underscore + 1));
}

std::vector<std::string> RadioNodes(const std::string& folder)
{
    const std::regex radioName("radio([0-9]+)");
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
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
