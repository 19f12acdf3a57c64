#pragma once

#include "DeviceIo.h"

#include <linux/videodev2.h>

#include <cstdint>
#include <string>
#include <vector>

// What a V4L2 radio receiver offers, as the module uses it. Frequencies
// here are in the device's own units.
struct RadioDescription {
    std::string card;
    std::string driver;
    // V4L2_CAP_HW_FREQ_SEEK.
    bool hardwareSeek = false;
    // V4L2_CAP_RDS_CAPTURE: RDS blocks come from reading the node.
    bool rds = false;
    // The tuner's V4L2_TUNER_CAP_* flags (seek modes, stereo, RDS).
    std::uint32_t tunerCapability = 0;
    // The FM band: its units are 62.5 Hz when lowUnits, else 62.5 kHz.
    bool lowUnits = false;
    std::uint32_t bandLow = 0;
    std::uint32_t bandHigh = 0;
    // The same band in 10 kHz units, inside the device's edges.
    std::int32_t bandLowTenKilohertz = 0;
    std::int32_t bandHighTenKilohertz = 0;
};

// What the tuner receives where it is tuned.
struct TunerReading {
    // 0 to 65535.
    std::uint16_t signal = 0;
    bool stereo = false;
};

// One V4L2 radio receiver node, reached through a DeviceIo. Every request
// answers 0 or the errno value the driver gave.
class V4l2Radio {
public:
    explicit V4l2Radio(DeviceIo& io);
    ~V4l2Radio();
    V4l2Radio(const V4l2Radio&) = delete;
    V4l2Radio& operator=(const V4l2Radio&) = delete;

    // Opens the node and reads what it offers. ENOTTY when it is not a
    // radio receiver with a tuner, ERANGE when it has no FM band; the node
    // is then closed again.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const RadioDescription& Description() const;

    int SetFrequency(std::uint32_t units);
    int GetFrequency(std::uint32_t& units);
    int Read(TunerReading& reading);
    int SetMute(bool muted);
    // The RDS blocks the device holds, without waiting for more; none when
    // it holds none.
    int ReadRds(std::vector<v4l2_rds_data>& blocks);
    // One hardware seek from the tuned frequency; low and high 0 leave the
    // range to the driver. Blocks until the tuner stops.
    int HardwareSeek(bool upward, bool wrapAround, std::uint32_t spacingHz, std::uint32_t low, std::uint32_t high);

private:
    int Describe();
    int FindFmBand(std::uint32_t tunerCapability, std::uint32_t tunerLow, std::uint32_t tunerHigh);

    DeviceIo& m_io;
    int m_descriptor = -1;
    RadioDescription m_description;
};
