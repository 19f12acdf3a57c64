#pragma once

#include "v4l2/DeviceIo.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A V4L2 radio receiver in memory, answering the requests the module makes
// as the kernel's drivers do. Frequencies given to it are in 10 kHz units;
// it holds them in its own units.
class FakeRadioDevice : public DeviceIo {
public:
    enum class Seek {
        None,      // no V4L2_CAP_HW_FREQ_SEEK
        Finds,     // seeks to the next station in the range, ENODATA past its edge
        Refuses,   // seekError
        FailsOnce, // seekError the first time, then like Finds
        StaysPut,  // answers 0 but leaves the frequency alone
        Blocks,    // like Finds, once Release() is called
    };

    struct Setup {
        std::string node = "/dev/radio0";
        bool lowUnits = true;
        // The FM band in 10 kHz units; with bands, an AM band comes first.
        std::int32_t bandLow = 6400;
        std::int32_t bandHigh = 10800;
        bool enumeratesBands = true;
        bool radio = true;
        Seek seek = Seek::None;
        std::uint32_t seekCapability = 0;
        int seekError = EINVAL;
        bool muteControl = true;
        // Stations in 10 kHz units; the signal falls from full on a station
        // to none 50 kHz away.
        std::vector<std::int32_t> stations{};
        // Every whole MHz is a station, as on the kernel's emulated radio.
        bool stationEveryMegahertz = false;
        // Stations (10 kHz units) sending an RDS name: each read while
        // tuned exactly there gives the name, in 0A groups.
        std::map<std::int32_t, std::string> rdsNames{};
        // V4L2_CAP_RDS_CAPTURE; without it the node refuses reads.
        bool rdsCapture = true;
        // The node is there but refuses to open with this errno value
        // (EACCES, EBUSY); 0 opens.
        int openError = 0;
    };

    explicit FakeRadioDevice(Setup setup);

    int Open(const std::string& path, int& error) override;
    void Close(int descriptor) override;
    int Ioctl(int descriptor, unsigned long request, void* argument) override;
    long Read(int descriptor, void* buffer, std::size_t size, int& error) override;

    // The tuner as another program would see it.
    std::int32_t Frequency() const;
    std::uint32_t FrequencyUnits() const;
    void TuneFromOutside(std::int32_t frequency);
    bool Muted() const;
    int OpenDescriptors() const;
    int Requests(unsigned long request) const;
    std::vector<unsigned long> RequestLog() const;
    int Reads() const;
    // The last hardware seek asked for.
    std::uint32_t SeekRangeLow() const;
    std::uint32_t SeekRangeHigh() const;
    bool SeekWrapped() const;

    // Every station stops sending RDS.
    void StopRds();

    // The USB radio is pulled out: open descriptors answer ENODEV and the
    // node is gone; plugging it in again brings the node back.
    void Unplug();
    void Plug();

    // A blocked hardware seek goes on.
    void Release();
    bool SeekWaiting() const;

private:
    std::uint32_t Units(std::int32_t frequency) const;
    std::uint16_t Signal() const;
    int HardwareSeek(void* argument, std::unique_lock<std::mutex>& lock);

    Setup m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    bool m_seekWaiting = false;
    bool m_present = true;
    std::set<int> m_open;
    std::set<int> m_dead;
    int m_nextDescriptor = 3;
    std::uint32_t m_frequency;
    bool m_muted = false;
    std::vector<unsigned long> m_log;
    int m_reads = 0;
    std::uint32_t m_seekLow = 0;
    std::uint32_t m_seekHigh = 0;
    bool m_seekWrap = false;
    int m_seeks = 0;
};
