#pragma once

#include "sdr/FmChannel.h"
#include "sdr/IqSource.h"
#include "sdr/RdsBlocks.h"
#include "sdr/RdsDemodulator.h"
#include "sdr/SpanSpectrum.h"
#include "sdr/StereoDecoder.h"
#include "sound/SoundTap.h"
#include "sound/SoundOutput.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ReceiverSettings {
    // 2.048 Msps: the span a scan sees at once is 1.6 MHz wide.
    unsigned sampleRate = 2'048'000;
    // The dongle is tuned this far below the station, away from its DC
    // spike.
    double offsetHz = 250'000;
    double deemphasisSeconds = 50e-6;
    int ppm = 0;
};

// What a look at the span found: for each channel asked about, its power
// over the noise and where its power is centred.
struct SurveyReading {
    std::uint32_t centerHz = 0;
    std::vector<std::uint32_t> channelsHz;
    std::vector<double> snrDb;
    std::vector<double> powerCentreHz;
};

// The receiver: the source streams on a thread of the receiver's own, which
// runs the whole chain (channel, stereo, RDS, the span's spectrum) and plays
// the sound; the caller's thread only hands over what to do and reads the
// figures the chain leaves, so no call waits on the dongle or the network
// (only Stop waits for the stream to end, which it does at once).
class SdrReceiver {
public:
    // What the receiver plays is also fed to the tap, where there is one.
    SdrReceiver(std::unique_ptr<IqSource> source, std::unique_ptr<SoundOutput> output, ReceiverSettings settings,
                SoundTap* tap = nullptr);
    ~SdrReceiver();

    // Opens the source and closes it again: whether it is there.
    bool Probe();
    // Switches the stream on: opens the source and plays.
    void Start();
    // Switches it off: the stream ends and the sound stops.
    void Stop();
    // The source went away, or did not open, since the last Start.
    bool Lost() const { return m_lost; }
    // After a loss, starts again; does nothing otherwise.
    void Retry();
    std::string Error() const { return m_source->Error(); }

    // Listens to the station.
    void Tune(std::uint32_t stationHz);
    // Looks at the span around centerHz for the channels, without sound;
    // the reading comes with TakeSurvey.
    void Survey(std::uint32_t centerHz, std::vector<std::uint32_t> channelsHz);
    bool TakeSurvey(SurveyReading& reading);
    double UsableHalfSpanHz() const { return m_spectrum.UsableHalfSpanHz(); }

    // The station's channel power over the noise, in dB; 0 until measured.
    double SnrDb() const { return m_snrDb; }
    bool Stereo() const { return m_stereo; }
    // Whether the multiplex sounds like a station: a locked pilot, or
    // little noise above the audio band.
    bool Confirmed() const { return m_stereo || m_quiet; }
    // Whether the figures describe the station tuned last.
    bool Measured() const { return m_measured; }
    std::vector<v4l2_rds_data> TakeRdsBlocks();

private:
    void Run();
    void Receive(const std::uint8_t* bytes, std::size_t count);
    void FollowStreamClock(std::size_t samples);
    void BeginGeneration();
    void Listen();
    void Look(bool clipped);
    void Measure();

    std::unique_ptr<IqSource> m_source;
    std::unique_ptr<SoundOutput> m_output;
    ReceiverSettings m_settings;
    SoundTap* m_tap;

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_lost{false};

    // What the caller asked for; a new generation resets the chain.
    std::mutex m_requestLock;
    std::atomic<unsigned> m_generation{0};
    std::chrono::steady_clock::time_point m_requestTime;
    bool m_surveyRequested = false;
    std::uint32_t m_surveyCenter = 0;
    std::vector<std::uint32_t> m_surveyChannels;

    // The chain's state, on the receiver's thread.
    unsigned m_seenGeneration = ~0u;
    // Samples of this stream so far, and when its first one was taken at
    // the latest, in seconds of the steady clock: a stream read late still
    // holds samples taken before a retune.
    std::uint64_t m_streamSamples = 0;
    double m_streamStart = 0;
    bool m_surveying = false;
    std::vector<std::uint32_t> m_channels;
    std::uint32_t m_center = 0;
    std::size_t m_settleSamples = 0;
    std::size_t m_sinceSpectrum = 0;
    std::size_t m_clippedSamples = 0;
    FmChannel m_channel;
    StereoDecoder m_stereoDecoder;
    RdsDemodulator m_rdsDemodulator;
    RdsBlocks m_rdsBlocks;
    SpanSpectrum m_spectrum;
    std::vector<Sample> m_samples;
    std::vector<float> m_multiplex;
    std::vector<std::int16_t> m_frames;
    std::vector<std::uint8_t> m_bits;
    double m_snrAverage = 0;
    unsigned m_measurements = 0;
    float m_lastMultiplex[2] = {};
    double m_multiplexPower = 0;
    double m_roughness = 0;

    // What the chain leaves for the caller.
    std::atomic<double> m_snrDb{0};
    std::atomic<bool> m_stereo{false};
    std::atomic<bool> m_quiet{false};
    std::atomic<bool> m_measured{false};
    std::mutex m_resultLock;
    std::vector<v4l2_rds_data> m_rds;
    bool m_surveyDone = false;
    SurveyReading m_survey;
};
