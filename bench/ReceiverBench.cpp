// What the SDR receiver costs per second of signal: the whole chain the
// player runs (IQ bytes in; channel, stereo, RDS blocks, the span's
// spectrum; stereo sound out) on the test transmitter's recordings at
// 2.048 and 1.024 Msps, fed as fast as it takes them, beside GNU Radio's
// stock wide-FM stereo receiver on the same recording as the yardstick.
// The recordings are the SDR tests' (ctest -R SdrRecording writes them).
#include "BandRecording.h"
#include "sdr/SdrReceiver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>

namespace {

constexpr std::uint32_t StationHz = 99'700'000;
constexpr double SignalSeconds = 3;

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The recording as a dongle tuned to centreHz receives it: moved by the
// difference to the recording's centre, so that the receiver, which tunes
// the dongle beside the station, finds the station where it expects it.
std::vector<std::uint8_t> TunedBytes(const BandRecording& band, double centreHz)
{
    std::ifstream file(band.path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const double step = 2 * M_PI * (static_cast<double>(band.centreHz) - centreHz) / band.rate;
    for (std::size_t n = 0; n + 1 < bytes.size(); n += 2) {
        const std::complex<double> sample(bytes[n] - 127.5, bytes[n + 1] - 127.5);
        const std::complex<double> moved = sample * std::polar(1.0, step * static_cast<double>(n / 2));
        bytes[n] = static_cast<std::uint8_t>(std::clamp(std::lround(moved.real() + 127.5), 0l, 255l));
        bytes[n + 1] = static_cast<std::uint8_t>(std::clamp(std::lround(moved.imag() + 127.5), 0l, 255l));
    }
    return bytes;
}

// The recording played once for so many seconds, round and round, as fast
// as the receiver takes it; done once the last byte was taken.
class RecordingSource : public IqSource {
public:
    RecordingSource(const std::vector<std::uint8_t>& bytes, std::size_t total) : m_bytes(bytes), m_total(total) {}

    bool Open() override { return !m_bytes.empty(); }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void SetCenter(std::uint32_t) override {}
    void SetSampleRate(std::uint32_t) override {}
    void SetPpm(int) override {}
    void Cancel() override { m_cancel = true; }
    std::string Error() const override { return m_bytes.empty() ? "no recording" : ""; }

    bool Stream(const Sink& sink) override
    {
        // As librtlsdr hands them over: 16 KiB at a time.
        constexpr std::size_t Chunk = 16384;
        std::size_t sent = 0;
        while (sent < m_total && !m_cancel) {
            const std::size_t at = sent % (m_bytes.size() - m_bytes.size() % Chunk);
            sink(m_bytes.data() + at, Chunk);
            sent += Chunk;
        }
        m_done.set_value();
        return true;
    }

    std::future<void> Done() { return m_done.get_future(); }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_total;
    std::atomic<bool> m_cancel{false};
    std::promise<void> m_done;
};

class CountedSound : public SoundOutput {
public:
    explicit CountedSound(std::size_t& frames) : m_frames(frames) {}
    bool Open() override { return true; }
    void Play(std::int16_t*, std::size_t count) override { m_frames += count; }
    void Close() override {}

private:
    std::size_t& m_frames;
};

void Receiver(benchmark::State& state)
{
    const auto rateKilo = static_cast<unsigned>(state.range(0));
    BandRecording band;
    try {
        band = LoadBandRecording(rateKilo);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const std::vector<std::uint8_t> bytes = TunedBytes(band, StationHz - ReceiverSettings{}.offsetHz);
    const auto total = static_cast<std::size_t>(SignalSeconds * band.rate) * 2;
    double cpu = 0;
    std::size_t frames = 0;
    std::size_t blocks = 0;
    for (auto _ : state) {
        auto source = std::make_unique<RecordingSource>(bytes, total);
        std::future<void> done = source->Done();
        SdrReceiver receiver(std::move(source), std::make_unique<CountedSound>(frames),
                             ReceiverSettings{.sampleRate = band.rate});
        receiver.Tune(StationHz);
        const double start = ProcessSeconds();
        receiver.Start();
        done.wait();
        receiver.Stop();
        cpu += ProcessSeconds() - start;
        blocks += receiver.TakeRdsBlocks().size();
    }
    const double signal = SignalSeconds * static_cast<double>(state.iterations());
    state.counters["core_share"] = cpu / signal;
    state.counters["sound_frames_per_s"] = static_cast<double>(frames) / signal;
    state.counters["rds_blocks_per_s"] = static_cast<double>(blocks) / signal;
}
BENCHMARK(Receiver)->Arg(2048)->Arg(1024)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// GNU Radio's wfm_rcv_pll on the same seconds of the same recording, in a
// process of its own; its processor time is the benchmark's time.
void GnuRadioYardstick(benchmark::State& state)
{
    const auto rateKilo = static_cast<unsigned>(state.range(0));
    std::string path;
    try {
        path = LoadBandRecording(rateKilo).path;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const std::string command = std::string("/usr/bin/python3 " SOLVANE_BENCH_DIR "/GnuRadioWfm.py '") + path + "' " +
        std::to_string(StationHz) + " --seconds " + std::to_string(SignalSeconds);
    double cpu = 0;
    for (auto _ : state) {
        FILE* run = popen(command.c_str(), "r");
        std::string output;
        char buffer[256];
        while (run && std::fgets(buffer, sizeof buffer, run))
            output += buffer;
        const int status = run ? pclose(run) : -1;
        std::smatch seconds;
        if (status != 0 || !std::regex_search(output, seconds, std::regex("\"cpu_seconds\": ([0-9.]+)"))) {
            state.SkipWithError(("GnuRadioWfm.py failed: " + output).c_str());
            return;
        }
        state.SetIterationTime(std::stod(seconds[1]));
        cpu += std::stod(seconds[1]);
    }
    state.counters["core_share"] = cpu / (SignalSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(GnuRadioYardstick)->Arg(2048)->Arg(1024)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}

BENCHMARK_MAIN();
