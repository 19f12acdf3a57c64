#include "sdr/SdrReceiver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// After a retune the dongle's synthesiser settles and an rtl_tcp server
// still sends what it had: 25 ms are not listened to, after whatever the
// stream still held from before the retune.
constexpr double SettleSeconds = 0.025;
// How far a dongle's crystal may run slow, in parts, for the stream's
// clock to follow it.
constexpr double SlowestCrystal = 500e-6;
// The spectrum is taken over 8 ms in every 100 ms while listening, and over
// 16 ms when looking at a span.
constexpr unsigned ListenFrames = 8;
constexpr double ListenSpectrumEvery = 0.100;
constexpr unsigned SurveyFrames = 16;
// The sound opens above this much carrier over the noise and goes fully
// stereo above the second figure; between them it blends.
constexpr double MuteBelowDb = 10;
constexpr double MonoBelowDb = 20;
constexpr double StereoAboveDb = 35;
// The second difference of the multiplex weighs its top (above 60 kHz,
// only noise on a station) many times more than the programme: where it
// outweighs the multiplex's own power, it is noise, not a station.
constexpr double RoughnessOfNoise = 1.5;
constexpr double SnrSmoothing = 0.3;
// After a retune from quiet spans into a strong one the dongle's automatic
// gain takes tens of milliseconds to come down, and meanwhile its converter
// clips: the clipping's distortion raises the span's floor and presses weak
// stations under it. A span is looked at once no more than this share of
// its bytes sits at either end of the range, or clipped after all once
// the gain had this long: a station too strong for the lowest gain.
constexpr double MostClippedShare = 1e-3;
constexpr double GainSettleSeconds = 0.2;

bool Clipped(const std::uint8_t* bytes, std::size_t count)
{
    const auto clipped = std::count_if(bytes, bytes + count, [](std::uint8_t b) { return b == 0 || b == 255; });
    return static_cast<double>(clipped) > MostClippedShare * static_cast<double>(count);
}

}

SdrReceiver::SdrReceiver(std::unique_ptr<IqSource> source, std::unique_ptr<SoundOutput> output,
                         ReceiverSettings settings, SoundTap* tap)
    : m_source(std::move(source)), m_output(std::move(output)), m_settings(settings), m_tap(tap),
      m_channel(settings.sampleRate, settings.offsetHz), m_stereoDecoder(settings.deemphasisSeconds),
      m_spectrum(settings.sampleRate)
{
    m_source->SetSampleRate(settings.sampleRate);
    m_source->SetPpm(settings.ppm);
    if (m_tap)
        m_tap->SetRate(StereoDecoder::OutputRate);
}

SdrReceiver::~SdrReceiver()
{
    Stop();
}

bool SdrReceiver::Probe()
{
    if (m_running)
        return !m_lost;
    const bool opened = m_source->Open();
    m_source->Close();
    return opened;
}

void SdrReceiver::Start()
{
    if (m_thread.joinable()) {
        if (m_running)
            return;
        m_thread.join();
    }
    m_stopping = false;
    m_lost = false;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
}

void SdrReceiver::Stop()
{
    m_stopping = true;
    m_source->Cancel();
    if (m_thread.joinable())
        m_thread.join();
    m_stereo = false;
    m_measured = false;
}

void SdrReceiver::Retry()
{
    if (m_lost && !m_running)
        Start();
}

void SdrReceiver::Run()
{
    const bool opened = m_source->Open();
    bool kept = true;
    if (opened && !m_stopping) {
        m_seenGeneration = ~0u;
        m_streamSamples = 0;
        kept = m_source->Stream([this](const std::uint8_t* bytes, std::size_t count) { Receive(bytes, count); });
    }
    m_output->Close();
    m_source->Close();
    m_lost = !opened || !kept;
    m_stereo = false;
    m_measured = false;
    m_running = false;
}

void SdrReceiver::Tune(std::uint32_t stationHz)
{
    std::lock_guard guard(m_requestLock);
    m_requestTime = std::chrono::steady_clock::now();
    m_surveyRequested = false;
    m_surveyCenter = static_cast<std::uint32_t>(stationHz - m_settings.offsetHz);
    m_source->SetCenter(m_surveyCenter);
    m_measured = false;
    m_stereo = false;
    ++m_generation;
}

void SdrReceiver::Survey(std::uint32_t centerHz, std::vector<std::uint32_t> channelsHz)
{
    std::lock_guard guard(m_requestLock);
    m_requestTime = std::chrono::steady_clock::now();
    m_surveyRequested = true;
    m_surveyCenter = centerHz;
    m_surveyChannels = std::move(channelsHz);
    m_source->SetCenter(centerHz);
    m_measured = false;
    m_stereo = false;
    ++m_generation;
}

bool SdrReceiver::TakeSurvey(SurveyReading& reading)
{
    std::lock_guard guard(m_resultLock);
    if (!m_surveyDone)
        return false;
    m_surveyDone = false;
    reading = std::move(m_survey);
    return true;
}

std::vector<v4l2_rds_data> SdrReceiver::TakeRdsBlocks()
{
    std::lock_guard guard(m_resultLock);
    return std::exchange(m_rds, {});
}

void SdrReceiver::Receive(const std::uint8_t* bytes, std::size_t count)
{
    FollowStreamClock(count / 2);
    if (m_generation != m_seenGeneration)
        BeginGeneration();
    m_streamSamples += count / 2;
    IqFromBytes(bytes, count, m_samples);
    const std::size_t skipped = std::min(m_settleSamples, m_samples.size());
    m_settleSamples -= skipped;
    m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<long>(skipped));
    if (m_samples.empty())
        return;
    if (m_surveying)
        Look(Clipped(bytes, count));
    else
        Listen();
}

// A dongle takes its samples at its rate and they arrive no earlier than
// taken: the earliest arrival of the stream's samples so far tells, at the
// latest, when its first one was taken (allowing for a slow crystal).
void SdrReceiver::FollowStreamClock(std::size_t samples)
{
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double rate = m_settings.sampleRate;
    const double start = now - static_cast<double>(m_streamSamples + samples) / rate;
    m_streamStart = m_streamSamples == 0
        ? start
        : std::min(m_streamStart + SlowestCrystal * static_cast<double>(samples) / rate, start);
}

void SdrReceiver::BeginGeneration()
{
    double requested = 0;
    {
        std::lock_guard guard(m_requestLock);
        m_seenGeneration = m_generation;
        m_surveying = m_surveyRequested;
        m_center = m_surveyCenter;
        m_channels = m_surveyChannels;
        requested = std::chrono::duration<double>(m_requestTime.time_since_epoch()).count();
    }
    // The samples taken before the request, which a reader behind its
    // stream has yet to come, are of the old frequency.
    const double takenBefore = (requested - m_streamStart) * m_settings.sampleRate;
    const double stale = std::max(0.0, takenBefore - static_cast<double>(m_streamSamples));
    m_settleSamples = static_cast<std::size_t>(stale + SettleSeconds * m_settings.sampleRate);
    m_sinceSpectrum = 0;
    m_clippedSamples = 0;
    m_spectrum.Clear();
    m_channel.Reset();
    m_stereoDecoder.Reset();
    m_stereoDecoder.SetGain(0);
    m_rdsDemodulator.Reset();
    m_rdsBlocks.Reset();
    m_snrAverage = 0;
    m_measurements = 0;
    m_multiplexPower = 0;
    m_roughness = 0;
    {
        std::lock_guard guard(m_resultLock);
        m_rds.clear();
    }
    if (m_surveying)
        m_output->Close();
}

void SdrReceiver::Look(bool clipped)
{
    if (clipped && m_clippedSamples < GainSettleSeconds * m_settings.sampleRate) {
        m_clippedSamples += m_samples.size();
        m_spectrum.Clear();
        return;
    }
    m_spectrum.Add(m_samples.data(), m_samples.size());
    if (m_spectrum.Frames() < SurveyFrames)
        return;
    SurveyReading reading;
    reading.centerHz = m_center;
    reading.channelsHz = m_channels;
    const double searchHz = SpanSpectrum::ChannelHalfWidthHz;
    for (const std::uint32_t channel : m_channels) {
        const double offset = static_cast<double>(channel) - m_center;
        reading.snrDb.push_back(m_spectrum.ChannelSnrDb(offset));
        reading.powerCentreHz.push_back(m_center + m_spectrum.PowerCentre(offset, searchHz));
    }
    {
        std::lock_guard guard(m_resultLock);
        m_survey = std::move(reading);
        m_surveyDone = true;
    }
    // One reading per look: the samples are not looked at again until the
    // next request.
    m_settleSamples = ~std::size_t(0);
}

void SdrReceiver::Listen()
{
    m_multiplex.clear();
    m_channel.Process(m_samples.data(), m_samples.size(), m_multiplex);
    for (const float x : m_multiplex) {
        const float rough = x - 2 * m_lastMultiplex[0] + m_lastMultiplex[1];
        m_lastMultiplex[1] = m_lastMultiplex[0];
        m_lastMultiplex[0] = x;
        m_multiplexPower += x * x;
        m_roughness += rough * rough;
    }

    m_sinceSpectrum += m_samples.size();
    if (m_sinceSpectrum >= ListenSpectrumEvery * m_settings.sampleRate || m_measurements == 0) {
        m_spectrum.Add(m_samples.data(), m_samples.size());
        if (m_spectrum.Frames() >= ListenFrames)
            Measure();
    }

    m_frames.clear();
    m_stereoDecoder.Process(m_multiplex.data(), m_multiplex.size(), m_frames);
    m_stereo = m_stereoDecoder.PilotLocked();

    m_bits.clear();
    m_rdsDemodulator.Process(m_multiplex.data(), m_multiplex.size(), m_bits);
    if (!m_bits.empty()) {
        std::vector<v4l2_rds_data> blocks;
        for (const std::uint8_t bit : m_bits)
            m_rdsBlocks.Add(bit, blocks);
        std::lock_guard guard(m_resultLock);
        m_rds.insert(m_rds.end(), blocks.begin(), blocks.end());
    }

    if (m_frames.empty())
        return;
    if (m_tap)
        m_tap->Feed(m_frames.data(), m_frames.size() / 2);
    m_output->Play(m_frames.data(), m_frames.size() / 2);
}

void SdrReceiver::Measure()
{
    const double snr = m_spectrum.ChannelSnrDb(m_settings.offsetHz);
    m_spectrum.Clear();
    m_sinceSpectrum = 0;
    m_snrAverage = m_measurements++ == 0 ? snr : m_snrAverage + SnrSmoothing * (snr - m_snrAverage);
    m_snrDb = m_snrAverage;
    m_quiet = m_roughness < RoughnessOfNoise * m_multiplexPower;
    m_multiplexPower = 0;
    m_roughness = 0;
    m_measured = true;
    m_stereoDecoder.SetGain(m_snrAverage >= MuteBelowDb ? 1 : 0);
    m_stereoDecoder.SetBlend(static_cast<float>(
        std::clamp((m_snrAverage - MonoBelowDb) / (StereoAboveDb - MonoBelowDb), 0.0, 1.0)));
}
