#pragma once

#include "RdsName.h"
#include "SoftwareSeek.h"
#include "sound/SoundPath.h"
#include "Tuner.h"
#include "TuningBand.h"
#include "V4l2Radio.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QEventLoop;

// How the module's own scan listens.
struct ListeningPace {
    // From tuning a step to reading its signal.
    std::chrono::milliseconds settle{40};
    // The weakest signal (of 65535) taken for a station.
    std::uint16_t threshold = 0x6000;
};

// A V4L2 radio receiver behind the module's entry points.
//
// The module tunes and scans the region's band plan, clipped to what the
// device covers, on the plan's step raster; it reports the band the face's
// scale draws for the region (ScaleOnDevice). The frequency is kept in 10 kHz units: a
// device reading that is the tuned frequency in its own units reads back as
// that frequency, so the coarse 62.5 kHz units do not drift the readout.
//
// A scan uses the tuner's hardware seek when it has one, on a worker thread
// while the caller's Qt events are delivered; while it runs, the device is
// left to the worker and the calls answer from what the module knows,
// applying any change once the seek is back. A driver that refuses the
// seek as unsupported, or accepts it without moving, gets the module's own
// scan (SoftwareSeek) from then on; a seek that failed otherwise (busy,
// timed out) gives way to the own scan for that scan only.
//
// RDS is read from a device that offers it (V4L2_CAP_RDS_CAPTURE), without
// waiting, whenever the caller asks for the signal or the name, and is
// forgotten on every retune.
//
// When the device goes away (ENODEV, a USB radio pulled out), every call
// answers from what the module knows and the next call opens the node again,
// giving it back the frequency, the mute state and the sound.
class V4l2Tuner : public Tuner {
public:
    V4l2Tuner(DeviceIo& io, std::string node, BandRegion region, std::unique_ptr<SoundPath> sound,
              ListeningPace pace = {});
    ~V4l2Tuner() override;

    std::int32_t HaveRadio() override;
    std::int32_t SetMode(std::int32_t mode) override;
    std::int32_t GetFrequency(std::int32_t slot) override;
    std::int32_t SetFrequency(std::int32_t slot, std::int32_t frequency) override;
    std::int32_t AutoScan(std::int32_t direction) override;
    std::int32_t OneStep(std::int32_t direction) override;
    std::int32_t GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high,
                             std::int32_t* other) override;
    std::int32_t GetStereo() override;
    // The signal the device reports, scaled from 0..65535 to 0..100.
    std::int32_t GetSignal() override;
    // The name decoded from the RDS the station sends since it was tuned.
    std::string StationText() override;
    std::string RadioText() override;
    std::int32_t CloseRadio() override;
    bool HasSound() const override { return m_sound != nullptr; }
    std::int32_t Kind() const override { return 2; }

    bool Scanning() const { return m_scanning; }
    const TunerBand& Band() const { return m_band; }

private:
    // Device state (V4l2Tuner.cpp).
    bool DeviceReady();
    bool DeviceIdle();
    void Check(int error);
    void Tune(std::int32_t frequency);
    void SyncDevice();
    void ApplyPower();
    std::uint32_t Units(std::int32_t frequency) const;
    void ListenRds();

    // Scanning (V4l2TunerScan.cpp).
    void RunScan();
    void Pause(std::chrono::milliseconds interval);
    void StartHardwareSeek();
    void FinishHardwareSeek();
    void SeekFromTheOtherEdge();
    void StartSoftwareSeek();
    void SoftwareStep();
    void ScanMovedByCaller();
    void EndScan();
    void JoinWorker();

    static constexpr int SlotCount = 9;

    std::string m_node;
    TunerBand m_band{};
    TunerBand m_scale{};
    V4l2Radio m_radio;
    std::unique_ptr<SoundPath> m_sound;
    ListeningPace m_pace;

    bool m_on = false;
    std::int32_t m_frequency = 0;
    std::int32_t m_slots[SlotCount + 1] = {};
    RdsName m_rds;

    bool m_scanning = false;
    std::int32_t m_scanDirection = 1;
    std::int32_t m_scanStart = 0;
    int m_edgesPassed = 0;
    bool m_hardwareSeekUsable = false;
    bool m_ownScanThisTime = false;
    std::optional<SoftwareSeek> m_softwareSeek;
    std::vector<QEventLoop*> m_waits;

    std::thread m_worker;
    bool m_workerRunning = false;
    std::atomic<bool> m_workerDone{false};
    int m_workerError = 0;
    std::uint32_t m_workerUnits = 0;
    // The caller tuned, switched or restarted the scan while the worker
    // held the device: its result is stale and the device is set anew.
    bool m_deviceStale = false;
};
