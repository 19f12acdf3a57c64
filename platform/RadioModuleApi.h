#pragma once

#include "CallingConvention.h"

#include <cstdint>

// The entry points of the radio module, every argument and result a 32-bit
// integer or address. Entry points the program never calls take no
// arguments here; the module may give them any harmless meaning.
extern "C" {
using CPUTempFn = std::int32_t(SOLVANE_STDCALL*)();
using SetModeFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t mode);
using GetFrequencyFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t slot);
using SetFrequencyFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t slot, std::int32_t frequency);
using AutoScanFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t direction);
using OneStepFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t direction);
using GetLocationFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t which, std::int32_t* low, std::int32_t* high,
                                                     std::int32_t* other);
using SetLocationFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t location);
using GetVolumeFn = std::int32_t(SOLVANE_STDCALL*)();
using HaveRadioFn = std::int32_t(SOLVANE_STDCALL*)();
using ReadPICFn = std::int32_t(SOLVANE_STDCALL*)();
using WritePICFn = std::int32_t(SOLVANE_STDCALL*)();
using GetStereoFn = std::int32_t(SOLVANE_STDCALL*)();
using CloseRadioFn = std::int32_t(SOLVANE_STDCALL*)();
using GetRadioModuleFn = std::int32_t(SOLVANE_STDCALL*)();

// Optional entry points after the 15, for what the tuner receives; a module
// may leave any of them out. GetSignal answers the signal strength, 0 (none)
// to 100. GetStationText writes the station's broadcast name (RDS programme
// service name, at most 8 characters, Latin-1) into buffer with a
// terminating NUL, never more than size bytes in all, and answers its
// length: 0, with an empty text where size allows, while no name is known.
// GetRadioText writes the station's RadioText (at most 64 characters,
// Latin-1) the same way, 0 and empty while there is none.
// GetStereo, one of the 15, answers 1 for a stereo signal, 0 for mono.
using GetSignalFn = std::int32_t(SOLVANE_STDCALL*)();
using GetStationTextFn = std::int32_t(SOLVANE_STDCALL*)(char* buffer, std::int32_t size);
using GetRadioTextFn = std::int32_t(SOLVANE_STDCALL*)(char* buffer, std::int32_t size);

// Optional entry points for recording what the tuner plays, all three or
// none. StartRecording records to a new file at path (UTF-8; an existing
// file is never overwritten) tagged with title (the module picks one where
// it is null or empty), and answers 1 once it records, 0 where the tuner's
// sound does not pass through the module, or the negative errno value where
// the file cannot be made. StopRecording ends it, the file closed whole: 1,
// or 0 when none ran. GetRecording answers 2 while a recording runs, 1 when
// one can be started, 0 when none can; it writes the seconds recorded and
// the bytes written (null addresses skipped), and into message, once, why
// a recording ended by itself (a full disk), as GetStationText writes.
using StartRecordingFn = std::int32_t(SOLVANE_STDCALL*)(const char* path, const char* title);
using StopRecordingFn = std::int32_t(SOLVANE_STDCALL*)();
using GetRecordingFn = std::int32_t(SOLVANE_STDCALL*)(std::int32_t* seconds, std::int32_t* bytes, char* message,
                                                      std::int32_t size);
}

// One entry point of the module. Calling one the module lacks does nothing
// and answers 0, so a module without some entry point can never be called
// through a null address.
template <typename Fn>
class EntryPoint {
public:
    EntryPoint() = default;
    EntryPoint(Fn address) : m_address(address) {}
    EntryPoint& operator=(Fn address)
    {
        m_address = address;
        return *this;
    }
    explicit operator bool() const { return m_address != nullptr; }
    Fn Address() const { return m_address; }

    template <typename... Args>
    std::int32_t operator()(Args... args) const
    {
        return m_address ? m_address(args...) : 0;
    }

private:
    Fn m_address = nullptr;
};

// Addresses of the module's entry points, empty where the module lacks one.
struct RadioEntryPoints {
    EntryPoint<CPUTempFn> CPUTemp;
    EntryPoint<SetModeFn> SetMode;
    EntryPoint<GetFrequencyFn> GetFrequency;
    EntryPoint<SetFrequencyFn> SetFrequency;
    EntryPoint<AutoScanFn> AutoScan;
    EntryPoint<OneStepFn> OneStep;
    EntryPoint<GetLocationFn> GetLocation;
    EntryPoint<SetLocationFn> SetLocation;
    EntryPoint<GetVolumeFn> GetVolume;
    EntryPoint<HaveRadioFn> HaveRadio;
    EntryPoint<ReadPICFn> ReadPIC;
    EntryPoint<WritePICFn> WritePIC;
    EntryPoint<GetStereoFn> GetStereo;
    EntryPoint<CloseRadioFn> CloseRadio;
    EntryPoint<GetRadioModuleFn> GetRadioModule;
    EntryPoint<GetSignalFn> GetSignal;
    EntryPoint<GetStationTextFn> GetStationText;
    EntryPoint<GetRadioTextFn> GetRadioText;
    EntryPoint<StartRecordingFn> StartRecording;
    EntryPoint<StopRecordingFn> StopRecording;
    EntryPoint<GetRecordingFn> GetRecording;
};

// Looks the 15 entry points up by name, in the module's documented order,
// then the optional GetSignal, GetStationText and GetRadioText and the
// recording ones. Returns true when every required one was found (CPUTemp,
// GetVolume and those after the 15 are optional). A module that lacks one
// of the three recording entry points gets none of them.
using ModuleHandle = void*;
bool ResolveRadioEntryPoints(ModuleHandle module, RadioEntryPoints& entries);
