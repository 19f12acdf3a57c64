#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Where the receiver's samples come from: a dongle through librtlsdr or a
// dongle on another machine behind rtl_tcp. Samples are interleaved
// unsigned 8-bit I and Q around 127.5, as the RTL2832U delivers them.
//
// A source keeps its settings while closed and gives them to the device on
// every Open, so a dongle that comes back after a lost connection is tuned
// as before. The setters may be called from any thread while Stream runs
// on another: a retune then takes effect in the running stream.
class IqSource {
public:
    using Sink = std::function<void(const std::uint8_t* samples, std::size_t bytes)>;

    virtual ~IqSource() = default;

    // Opens the device or connects; false with Error() saying why.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual void SetCenter(std::uint32_t hertz) = 0;
    virtual void SetSampleRate(std::uint32_t rate) = 0;
    // Frequency correction of the dongle's crystal, in parts per million.
    virtual void SetPpm(int ppm) = 0;

    // Hands the samples to the sink on the calling thread until Cancel;
    // false when the device or the connection was lost meanwhile. Every
    // sample the device sent is handed over, also those taken before a
    // retune: the receiver tells them by the stream's clock, which counts
    // on none being left out.
    virtual bool Stream(const Sink& sink) = 0;
    // Ends a running Stream soon; callable from any thread.
    virtual void Cancel() = 0;

    virtual std::string Error() const = 0;
};
