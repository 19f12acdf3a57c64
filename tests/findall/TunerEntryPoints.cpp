/*
 * Exposes a tuner built by a test through the RadioEntryPoints function table. Each plain function
 * forwards its call to the tuner held in g_tuner, which EntryPointsOf sets. The functions keep no
 * state of their own, so the tuner given last answers calls made through every table handed out,
 * including earlier ones. Only the station text call does more than forward: it copies the tuner's
 * text into the caller's buffer, truncated to fit.
 */
#include "TunerEntryPoints.h"

#include "Tuner.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Null until EntryPointsOf runs, and the forwarders dereference it without checking. No entry
// point may therefore be called before a tuner has been given.
Tuner* g_tuner = nullptr;

std::int32_t SOLVANE_STDCALL SetMode(std::int32_t mode)
{
    return g_tuner->SetMode(mode);
}

std::int32_t SOLVANE_STDCALL GetFrequency(std::int32_t slot)
{
    return g_tuner->GetFrequency(slot);
}

std::int32_t SOLVANE_STDCALL SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    return g_tuner->SetFrequency(slot, frequency);
}

std::int32_t SOLVANE_STDCALL AutoScan(std::int32_t direction)
{
    return g_tuner->AutoScan(direction);
}

std::int32_t SOLVANE_STDCALL OneStep(std::int32_t direction)
{
    return g_tuner->OneStep(direction);
}

std::int32_t SOLVANE_STDCALL GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high,
                                         std::int32_t* other)
{
    return g_tuner->GetLocation(which, low, high, other);
}

std::int32_t SOLVANE_STDCALL GetStereo()
{
    return g_tuner->GetStereo();
}

std::int32_t SOLVANE_STDCALL GetSignal()
{
    return g_tuner->GetSignal();
}

// A null buffer or a size of zero or less returns 0 and leaves the buffer untouched. Otherwise the
// return value counts the copied characters without the terminator: for text "Radio One" and a
// size of 5, "Radi" is copied, followed by '\0', and 4 is returned.
std::int32_t SOLVANE_STDCALL GetStationText(char* buffer, std::int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    const std::string text = g_tuner->StationText();
    // One byte is kept for the terminator. Size is positive here, so size - 1 cannot wrap.
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::int32_t>(length);
}

std::int32_t SOLVANE_STDCALL CloseRadio()
{
    return g_tuner->CloseRadio();
}

} // namespace

// The tuner is only referenced, not owned, so it must outlive every call made through the returned
// table.
RadioEntryPoints EntryPointsOf(Tuner& tuner)
{
    g_tuner = &tuner;
    RadioEntryPoints entries;
    entries.SetMode = &SetMode;
    entries.GetFrequency = &GetFrequency;
    entries.SetFrequency = &SetFrequency;
    entries.AutoScan = &AutoScan;
    entries.OneStep = &OneStep;
    entries.GetLocation = &GetLocation;
    entries.GetStereo = &GetStereo;
    entries.GetSignal = &GetSignal;
    entries.GetStationText = &GetStationText;
    entries.CloseRadio = &CloseRadio;
    return entries;
}
