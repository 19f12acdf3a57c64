#include "ModuleExport.h"
#include "RadioModuleApi.h"
#include "sound/Recorder.h"
#include "sound/SoundTap.h"
#include "TunerChoice.h"
#include "v4l2/DeviceIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The module's single tuner, chosen on first use from the settings (a V4L2
// radio receiver of the system, an RTL-SDR dongle, or the simulated tuner),
// and the recorder its sound is tapped for. The recorder goes first when
// the module is unloaded, so a recording still running is closed whole.
struct Module {
    std::unique_ptr<DeviceIo> io = SystemDeviceIo();
    SoundTap tap;
    std::unique_ptr<Tuner> tuner = MakeTuner(SettingsFromEnvironment(), *io, "/dev", &tap);
    Recorder recorder{tap};
    // The RadioText the recording was last tagged with.
    std::string radioText;
};

Module& TheModule()
{
    static Module module;
    return module;
}

Tuner& ActiveTuner()
{
    return *TheModule().tuner;
}

std::string LocalTimeIso()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// What fits of the text with its NUL; no buffer, no room: nothing.
std::int32_t CopyText(const std::string& text, char* buffer, std::int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::int32_t>(length);
}

std::int32_t Clamped(double value)
{
    return static_cast<std::int32_t>(std::clamp<double>(value, 0, INT32_MAX));
}

}

#define TESSMOD_ENTRY extern "C" SOLVANE_MODULE_EXPORT std::int32_t SOLVANE_STDCALL

// No temperature sensor on either tuner: always 0.
TESSMOD_ENTRY CPUTemp()
{
    return 0;
}

TESSMOD_ENTRY SetMode(std::int32_t mode)
{
    return ActiveTuner().SetMode(mode);
}

TESSMOD_ENTRY GetFrequency(std::int32_t slot)
{
    return ActiveTuner().GetFrequency(slot);
}

TESSMOD_ENTRY SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    return ActiveTuner().SetFrequency(slot, frequency);
}

TESSMOD_ENTRY AutoScan(std::int32_t direction)
{
    return ActiveTuner().AutoScan(direction);
}

TESSMOD_ENTRY OneStep(std::int32_t direction)
{
    return ActiveTuner().OneStep(direction);
}

TESSMOD_ENTRY GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high, std::int32_t* other)
{
    return ActiveTuner().GetLocation(which, low, high, other);
}

// The band is chosen when the tuner is (the region setting or the locale),
// and the program reads it before this call: the location is accepted and
// changes nothing.
TESSMOD_ENTRY SetLocation(std::int32_t)
{
    return 1;
}

// The tuner has no volume stage of its own (the player sets the sound card's
// volume): always 0.
TESSMOD_ENTRY GetVolume()
{
    return 0;
}

// The simulated tuner always; a V4L2 receiver while its node opens.
TESSMOD_ENTRY HaveRadio()
{
    return ActiveTuner().HaveRadio();
}

// There is no tuner microcontroller to read or program: both do nothing and
// answer 0.
TESSMOD_ENTRY ReadPIC()
{
    return 0;
}

TESSMOD_ENTRY WritePIC()
{
    return 0;
}

TESSMOD_ENTRY GetStereo()
{
    return ActiveTuner().GetStereo();
}

TESSMOD_ENTRY GetSignal()
{
    return ActiveTuner().GetSignal();
}

TESSMOD_ENTRY GetStationText(char* buffer, std::int32_t size)
{
    return CopyText(ActiveTuner().StationText(), buffer, size);
}

TESSMOD_ENTRY GetRadioText(char* buffer, std::int32_t size)
{
    return CopyText(ActiveTuner().RadioText(), buffer, size);
}

TESSMOD_ENTRY CloseRadio()
{
    TheModule().recorder.Stop();
    return ActiveTuner().CloseRadio();
}

// Records to a new file at path (UTF-8), tagged with title (the player's
// name for the station; the broadcast name, else the frequency, where
// title is null or empty). 1 once it records; 0 where the tuner's sound
// does not pass through the module; the negative errno value where the file
// cannot be made (-EEXIST: an existing file is never overwritten).
TESSMOD_ENTRY StartRecording(const char* path, const char* title)
{
    Tuner& tuner = ActiveTuner();
    if (!tuner.HasSound())
        return 0;
    if (!path || !*path)
        return -EINVAL;
    RecordingTags tags;
    tags.frequency = tuner.GetFrequency(0);
    tags.title = title && *title ? std::string(title) : tuner.StationText();
    if (tags.title.empty())
        tags.title = FrequencyText(tags.frequency);
    tags.date = LocalTimeIso();
    tags.comment = tuner.RadioText();
    TheModule().radioText = tags.comment;
    const int error = TheModule().recorder.Start(path, tags);
    return error == 0 ? 1 : -error;
}

// 1 when a recording ended, its file closed whole; 0 when none ran.
TESSMOD_ENTRY StopRecording()
{
    return TheModule().recorder.Stop() ? 1 : 0;
}

// 2 while a recording runs, 1 when one can be started, 0 where the tuner's
// sound does not pass through the module. Writes the seconds recorded and
// the bytes written (of the recording running or last ended; null
// addresses are skipped), and into message, once, why a recording ended by
// itself ("stopped: disk full"), with its NUL, never more than size bytes;
// an empty text otherwise. A RadioText that changed since the last call
// starts a new link of the file, tagged with it.
TESSMOD_ENTRY GetRecording(std::int32_t* seconds, std::int32_t* bytes, char* message, std::int32_t size)
{
    Module& module = TheModule();
    if (!module.tuner->HasSound())
        return 0;
    Recorder& recorder = module.recorder;
    const bool running = recorder.Running();
    if (running) {
        const std::string radioText = module.tuner->RadioText();
        if (!radioText.empty() && radioText != module.radioText) {
            recorder.Annotate(radioText);
            module.radioText = radioText;
        }
    }
    if (seconds)
        *seconds = Clamped(std::floor(recorder.Seconds()));
    if (bytes)
        *bytes = Clamped(static_cast<double>(recorder.Bytes()));
    if (message && size > 0)
        CopyText(recorder.TakeMessage(), message, size);
    return running ? 2 : 1;
}

// Which tuner the module drives: 1 the simulated tuner, 2 a V4L2 radio
// receiver.
TESSMOD_ENTRY GetRadioModule()
{
    return ActiveTuner().Kind();
}
