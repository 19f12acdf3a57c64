/*
 * Fills a RadioEntryPoints table by looking each name up in a loaded module through
 * FindEntryPoint. Each address is stored in an EntryPoint of its own function type. The result is
 * true only when every required name resolved. CPUTemp, GetVolume, GetSignal, GetStationText,
 * GetRadioText and the recording entries are looked up without affecting that result. The three
 * recording entries are kept only together.
 */
#include "RadioModuleApi.h"

#include "ModuleLoader.h"

namespace {

// Casts the found address to the entry point's own type and answers whether one was found; a name
// the module lacks leaves target empty.
template <typename Fn>
bool Resolve(ModuleHandle module, const char* name, EntryPoint<Fn>& target)
{
    target = reinterpret_cast<Fn>(FindEntryPoint(module, name));
    return static_cast<bool>(target);
}

}

bool ResolveRadioEntryPoints(ModuleHandle module, RadioEntryPoints& entries)
{
    // Cleared first, so a null module leaves no address from an earlier call behind.
    entries = RadioEntryPoints{};
    if (!module) {
        return false;
    }

    // Every name is looked up, in the module's documented order, even after
    // one is missing: the program keeps whatever the module does offer.
    bool complete = true;
    Resolve(module, "CPUTemp", entries.CPUTemp);
    complete &= Resolve(module, "SetMode", entries.SetMode);
    complete &= Resolve(module, "GetFrequency", entries.GetFrequency);
    complete &= Resolve(module, "SetFrequency", entries.SetFrequency);
    complete &= Resolve(module, "AutoScan", entries.AutoScan);
    complete &= Resolve(module, "OneStep", entries.OneStep);
    complete &= Resolve(module, "GetLocation", entries.GetLocation);
    complete &= Resolve(module, "SetLocation", entries.SetLocation);
    Resolve(module, "GetVolume", entries.GetVolume);
    complete &= Resolve(module, "HaveRadio", entries.HaveRadio);
    complete &= Resolve(module, "ReadPIC", entries.ReadPIC);
    complete &= Resolve(module, "WritePIC", entries.WritePIC);
    complete &= Resolve(module, "GetStereo", entries.GetStereo);
    complete &= Resolve(module, "CloseRadio", entries.CloseRadio);
    complete &= Resolve(module, "GetRadioModule", entries.GetRadioModule);
    Resolve(module, "GetSignal", entries.GetSignal);
    Resolve(module, "GetStationText", entries.GetStationText);
    Resolve(module, "GetRadioText", entries.GetRadioText);
    // Recording is one feature: half of it would start what cannot be
    // stopped or watched.
    if (!Resolve(module, "StartRecording", entries.StartRecording)
        || !Resolve(module, "StopRecording", entries.StopRecording)
        || !Resolve(module, "GetRecording", entries.GetRecording)) {
        // The || stops at the first missing name, so a recording entry found before it must still
        // be cleared here.
        entries.StartRecording = nullptr;
        entries.StopRecording = nullptr;
        entries.GetRecording = nullptr;
    }
    return complete;
}
