// A radio module for the loader's test: the documented entry points under
// their plain names, in the module's calling convention, answering from a
// frequency kept in memory.

#include "CallingConvention.h"

#include <cstdint>

namespace {
std::int32_t frequency = 8750;
}

#define PROBE_EXPORT extern "C" __declspec(dllexport) std::int32_t SOLVANE_STDCALL

PROBE_EXPORT CPUTemp() { return 40; }
PROBE_EXPORT SetMode(std::int32_t mode) { return mode; }
PROBE_EXPORT GetFrequency(std::int32_t) { return frequency; }
PROBE_EXPORT SetFrequency(std::int32_t, std::int32_t value)
{
    frequency = value;
    return 1;
}
PROBE_EXPORT AutoScan(std::int32_t) { return frequency; }
PROBE_EXPORT OneStep(std::int32_t direction)
{
    frequency += direction > 0 ? 10 : -10;
    return frequency;
}
PROBE_EXPORT GetLocation(std::int32_t, std::int32_t* low, std::int32_t* high, std::int32_t* other)
{
    *low = 8750;
    *high = 10800;
    *other = 10;
    return 1;
}
PROBE_EXPORT SetLocation(std::int32_t) { return 1; }
PROBE_EXPORT GetVolume() { return 0; }
PROBE_EXPORT HaveRadio() { return 1; }
PROBE_EXPORT ReadPIC() { return 0; }
PROBE_EXPORT WritePIC() { return 0; }
PROBE_EXPORT GetStereo() { return 1; }
PROBE_EXPORT CloseRadio() { return 1; }
PROBE_EXPORT GetRadioModule() { return 1; }
