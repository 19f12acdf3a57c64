#pragma once

#include <cstdint>
#include <string>

// What the radio module's entry points ask of a tuner, with their names,
// arguments and results. The module holds one tuner behind this interface:
// the simulated one, or a receiver of the system.
class Tuner {
public:
    virtual ~Tuner() = default;

    // 1 when the tuner can be used.
    virtual std::int32_t HaveRadio() = 0;
    // 1 switches the tuner on, 0 off; switching off ends a running scan.
    virtual std::int32_t SetMode(std::int32_t mode) = 0;
    // Slot 0 is the tuned frequency (10 kHz units); slots 1 to 9 are the
    // stored ones, 0 while nothing is stored; any other slot answers 0.
    virtual std::int32_t GetFrequency(std::int32_t slot) = 0;
    // Slot 0 tunes (clamped to the band); slots 1 to 9 store the frequency.
    // Answers 1, or 0 for an unknown slot.
    virtual std::int32_t SetFrequency(std::int32_t slot, std::int32_t frequency) = 0;
    // 0 scans down, 1 up, -1 stops a running scan. Returns when the scan
    // ends, delivering the calling thread's Qt events meanwhile.
    virtual std::int32_t AutoScan(std::int32_t direction) = 0;
    // 0 one step down, 1 one step up; anything else is ignored (answers 0).
    virtual std::int32_t OneStep(std::int32_t direction) = 0;
    // Writes the band edges and the tuning step; null addresses are skipped.
    virtual std::int32_t GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high,
                                     std::int32_t* other) = 0;
    // 1 while the tuner is on and receives a stereo signal.
    virtual std::int32_t GetStereo() = 0;
    // The signal strength, 0 (none) to 100; 0 while the tuner is off.
    virtual std::int32_t GetSignal() = 0;
    // The RDS programme service name of the station received, at most 8
    // characters; empty while none is known or the tuner is off.
    virtual std::string StationText() = 0;
    // The RadioText the station sends, once a whole one came in (at most
    // 64 characters); empty while none is known, the tuner is off or it
    // receives no RDS.
    virtual std::string RadioText() { return {}; }
    // Ends a running scan, switches the tuner off and releases what it holds.
    virtual std::int32_t CloseRadio() = 0;
    // Whether the tuner's sound passes through the module, where it can
    // be recorded.
    virtual bool HasSound() const = 0;
    // Which kind of tuner this is: 1 simulated, 2 a V4L2 radio receiver,
    // 3 an RTL-SDR dongle.
    virtual std::int32_t Kind() const = 0;
};
