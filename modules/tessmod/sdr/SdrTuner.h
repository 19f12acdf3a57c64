#pragma once

#include "sdr/SdrReceiver.h"
#include "Tuner.h"
#include "TuningBand.h"
#include "v4l2/RdsName.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;

// An RTL-SDR dongle (through librtlsdr or rtl_tcp) behind the module's
// entry points: the region's band plan, tuned and scanned on its raster
// (the face is given the band its scale draws), the receiver's chain for
// the sound, the figures and RDS. A dongle covers every plan whole.
//
// A scan looks at the span the dongle sees at once: the channels of each
// hop with power over the noise floor are candidates, the first one in the
// scan's direction whose power is centred on it is tuned and kept when its
// multiplex sounds like a station (a pilot, or little noise above the
// audio). Once round the band without one, the scan ends where it started.
// The caller's Qt events are delivered while it runs.
//
// When the dongle or the connection goes away the face stays alive: the
// calls answer from what the module knows, and the next action starts the
// stream again.
class SdrTuner : public Tuner {
public:
    SdrTuner(std::unique_ptr<SdrReceiver> receiver, BandRegion region);
    ~SdrTuner() override;

    std::int32_t HaveRadio() override;
    std::int32_t SetMode(std::int32_t mode) override;
    std::int32_t GetFrequency(std::int32_t slot) override;
    std::int32_t SetFrequency(std::int32_t slot, std::int32_t frequency) override;
    std::int32_t AutoScan(std::int32_t direction) override;
    std::int32_t OneStep(std::int32_t direction) override;
    std::int32_t GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high,
                             std::int32_t* other) override;
    std::int32_t GetStereo() override;
    // The station's carrier over the noise: 2 per dB, 0 at 0 dB or less,
    // 100 at 50 dB or more.
    std::int32_t GetSignal() override;
    std::string StationText() override;
    std::string RadioText() override;
    std::int32_t CloseRadio() override;
    bool HasSound() const override { return true; }
    std::int32_t Kind() const override { return 3; }

    bool Scanning() const { return m_scanning; }

private:
    void Tune(std::int32_t frequency);
    void ListenRds();

    // Scanning (SdrTunerScan.cpp).
    void RunScan();
    bool LookAhead();
    bool Confirm(std::int32_t frequency);
    bool Pause(std::chrono::milliseconds interval);
    void EndScan();

    static constexpr int SlotCount = 9;

    std::unique_ptr<SdrReceiver> m_receiver;
    TunerBand m_band;
    TunerBand m_scale;
    bool m_on = false;
    std::int32_t m_frequency;
    std::int32_t m_slots[SlotCount + 1] = {};
    RdsName m_rds;

    bool m_scanning = false;
    bool m_surveying = false;
    std::int32_t m_scanDirection = 1;
    std::int32_t m_scanStart = 0;
    std::int32_t m_scanFrom = 0;
    std::int32_t m_scanSteps = 0;
    std::vector<QEventLoop*> m_waits;
};
