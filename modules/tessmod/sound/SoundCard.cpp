/*
 * Finds the ALSA capture device of a USB radio by walking sysfs. The radio node is resolved
 * through its symlinks to its video4linux device, and from there up to the USB device folder, the
 * one holding an idVendor file. Each sound card whose device link resolves under that same folder
 * is then checked for a capture PCM, and the first such card the directory listing yields becomes
 * a plughw name. Any step that fails gives an empty string, not an error.
 */
#include "SoundCard.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// canonical follows every symlink; a path that does not exist, or any other failure, gives an
// empty path, which the callers treat as not found.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    return error ? fs::path() : resolved;
}

// The USB device (the folder with an idVendor file) a sysfs device lies
// under, or nothing for a device that is not on USB.
fs::path UsbDeviceOf(fs::path device)
{
    std::error_code error;
    // Climbs one folder at a time and stops at the root, so a device with no idVendor anywhere
    // above it, or an empty start, gives an empty path.
    for (; !device.empty() && device != device.root_path(); device = device.parent_path()) {
        if (fs::exists(device / "idVendor", error))
            return device;
    }
    return {};
}

bool Under(const fs::path& path, const fs::path& folder)
{
    const std::string text = path.string();
    // The appended slash keeps a sibling such as /x/usb10 from counting as under /x/usb1, and the
    // folder itself is not under itself.
    const std::string prefix = folder.string() + "/";
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The first capture PCM of card number: "pcmC<card>D<n>c".
int FirstCaptureDevice(const fs::path& soundClass, const std::string& card)
{
    // card comes from the caller's card([0-9]+) match, so it holds only digits; with pcmC1D3c and
    // pcmC1D0c present, 0 is returned, and -1 when the card has no capture PCM.
    const std::regex name("pcmC" + card + "D([0-9]+)c");
    int first = -1;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(soundClass, error)) {
        std::smatch match;
        const std::string entryName = entry.path().filename().string();
        if (std::regex_match(entryName, match, name)) {
            const int device = std::stoi(match[1]);
            first = first < 0 ? device : std::min(first, device);
        }
    }
    return first;
}

std::string CardId(const fs::path& card)
{
    // The first line of the card's id file; empty when the file cannot be read, which the caller
    // replaces with the card number.
    std::ifstream file(card / "id");
    std::string id;
    std::getline(file, id);
    return id;
}

}

std::string CaptureDeviceOfRadio(const std::string& radioNode, const std::string& sysRoot)
{
    const fs::path node = Resolved(radioNode);
    if (node.empty())
        return {};
    const fs::path usbDevice = UsbDeviceOf(Resolved(fs::path(sysRoot) / "class/video4linux" / node.filename() / "device"));
    if (usbDevice.empty())
        return {};

    const fs::path soundClass = fs::path(sysRoot) / "class/sound";
    const std::regex cardName("card([0-9]+)");
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(soundClass, error)) {
        std::smatch match;
        const std::string entryName = entry.path().filename().string();
        if (!std::regex_match(entryName, match, cardName))
            continue;
        // A card on another USB device, or one whose device link does not resolve, is skipped.
        if (!Under(Resolved(entry.path() / "device"), usbDevice))
            continue;
        const int device = FirstCaptureDevice(soundClass, match[1]);
        if (device < 0)
            continue;
        const std::string id = CardId(entry.path());
        // Card 1 with id Radio and capture PCM 0 gives plughw:CARD=Radio,DEV=0, and without an id,
        // plughw:CARD=1,DEV=0.
        return "plughw:CARD=" + (id.empty() ? std::string(match[1]) : id) + ",DEV=" + std::to_string(device);
    }
    return {};
}
