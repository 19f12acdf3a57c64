#include "ModuleExport.h"
#include "RadioModuleApi.h"
#include "TunerChoice.h"
#include "v4l2/DeviceIo.h"

#include <algorithm>
#include <cstring>
#include <string>

// The module's single tuner, chosen on first use from the settings: a V4L2
// radio receiver of the system, or the simulated tuner.
static Tuner& ActiveTuner()
{
    static const std::unique_ptr<DeviceIo> io = SystemDeviceIo();
    static const std::unique_ptr<Tuner> tuner = MakeTuner(SettingsFromEnvironment(), *io);
    return *tuner;
}

// Writes what fits of the text with its NUL into a buffer of size bytes
// (at least 1) and answers the length written.
static std::int32_t CopyText(const std::string& text, char* buffer, std::int32_t size)
{
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::int32_t>(length);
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
    return buffer && size > 0 ? CopyText(ActiveTuner().StationText(), buffer, size) : 0;
}

TESSMOD_ENTRY GetRadioText(char* buffer, std::int32_t size)
{
    return buffer && size > 0 ? CopyText(ActiveTuner().RadioText(), buffer, size) : 0;
}

TESSMOD_ENTRY CloseRadio()
{
    return ActiveTuner().CloseRadio();
}

// Which tuner the module drives: 1 the simulated tuner, 2 a V4L2 radio
// receiver.
TESSMOD_ENTRY GetRadioModule()
{
    return ActiveTuner().Kind();
}
