#include "BandRecording.h"
#include "Fft.h"
#include "RtlTcpServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numeric>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An rtl_tcp client just big enough to see what the server sends.
class TinyClient {
public:
    explicit TinyClient(unsigned short port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~TinyClient()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    void Command(std::uint8_t command, std::uint32_t value) const
    {
        const std::uint32_t big = htonl(value);
        std::uint8_t bytes[5] = {command};
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&big), 4, bytes + 1);
        ASSERT_EQ(send(m_fd, bytes, sizeof bytes, MSG_NOSIGNAL), 5);
    }

    // Up to count bytes, fewer when the server closes or the time is up.
    std::vector<std::uint8_t> Read(std::size_t count, std::chrono::milliseconds timeout = 5s) const
    {
        std::vector<std::uint8_t> bytes(count);
        std::size_t got = 0;
        const auto deadline = Clock::now() + timeout;
        while (got < count && Clock::now() < deadline) {
            pollfd watched{m_fd, POLLIN, 0};
            if (poll(&watched, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(m_fd, bytes.data() + got, count - got, 0);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

    // Samples as complex values about the converter's middle.
    std::vector<std::complex<float>> Samples(std::size_t count) const
    {
        const std::vector<std::uint8_t> bytes = Read(count * 2);
        std::vector<std::complex<float>> samples;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            samples.emplace_back(bytes[i] - 127.5f, bytes[i + 1] - 127.5f);
        return samples;
    }

    // Reads until the server closes; false when it is still sending.
    bool ClosedWithin(std::chrono::milliseconds timeout) const
    {
        const auto deadline = Clock::now() + timeout;
        std::vector<std::uint8_t> sink(1 << 16);
        while (Clock::now() < deadline) {
            pollfd watched{m_fd, POLLIN, 0};
            if (poll(&watched, 1, 50) > 0 && recv(m_fd, sink.data(), sink.size(), 0) <= 0)
                return true;
        }
        return false;
    }

    bool Connected() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

constexpr std::uint8_t SetFrequency = 0x01;
constexpr std::uint8_t SetSampleRate = 0x02;
constexpr std::uint8_t SetGainMode = 0x03;
constexpr std::uint8_t SetGain = 0x04;
constexpr std::uint8_t SetFrequencyCorrection = 0x05;
constexpr std::uint8_t SetAgcMode = 0x08;

constexpr std::size_t SpectrumSize = 4096;

// The power in each bin of Hann-windowed transforms, averaged, from the
// lowest frequency of the span to the highest.
struct Spectrum {
    double rate;
    std::vector<double> power;

    double Hz(std::size_t bin) const
    {
        return (static_cast<double>(bin) - static_cast<double>(SpectrumSize / 2)) * rate / static_cast<double>(SpectrumSize);
    }
};

Spectrum SpectrumOf(const std::vector<std::complex<float>>& samples, double rate)
{
    const std::vector<float> window = HannWindow(SpectrumSize);
    Spectrum spectrum{rate, std::vector<double>(SpectrumSize)};
    const std::size_t transforms = samples.size() / SpectrumSize;
    for (std::size_t start = 0; start + SpectrumSize <= samples.size(); start += SpectrumSize) {
        std::vector<std::complex<float>> part(samples.begin() + static_cast<long>(start), samples.begin() + static_cast<long>(start + SpectrumSize));
        for (std::size_t i = 0; i < SpectrumSize; ++i)
            part[i] *= window[i];
        const std::vector<std::complex<float>> bins = Fft(part);
        for (std::size_t k = 0; k < SpectrumSize; ++k)
            spectrum.power[(k + SpectrumSize / 2) % SpectrumSize] += std::norm(bins[k]) / static_cast<double>(transforms);
    }
    return spectrum;
}

// The mean power in a bin within halfWidth of offset.
double BandPower(const Spectrum& spectrum, double offset, double halfWidth = 30e3)
{
    double sum = 0;
    int bins = 0;
    for (std::size_t k = 0; k < SpectrumSize; ++k) {
        if (std::abs(spectrum.Hz(k) - offset) <= halfWidth) {
            sum += spectrum.power[k];
            ++bins;
        }
    }
    return sum / bins;
}

// The centre of a station's power in the channel around offset.
double Centroid(const Spectrum& spectrum, double offset)
{
    double weighted = 0;
    double total = 0;
    for (std::size_t k = 0; k < SpectrumSize; ++k) {
        if (std::abs(spectrum.Hz(k) - offset) <= 90e3) {
            weighted += spectrum.Hz(k) * spectrum.power[k];
            total += spectrum.power[k];
        }
    }
    return weighted / total;
}

// What BandPower finds in white noise of that rms on each of I and Q.
double NoisePower(double rms)
{
    const double hannPower = 0.375;
    return 2 * rms * rms * static_cast<double>(SpectrumSize) * hannPower;
}

double Db(double ratio)
{
    return 10 * std::log10(ratio);
}

class RtlTcpServerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_band = new BandRecording(LoadBandRecording(2048));
        s_server = new RtlTcpServerProcess(s_band->path);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_band;
    }
    void SetUp() override { ASSERT_EQ(s_server->Error(), ""); }

    // A client past the header, tuned, with the samples of the old tuning
    // read away.
    static std::unique_ptr<TinyClient> Tuned(long frequency, unsigned rate = 2'048'000)
    {
        auto client = std::make_unique<TinyClient>(s_server->Port());
        client->Read(12);
        client->Command(SetSampleRate, rate);
        client->Command(SetFrequency, static_cast<std::uint32_t>(frequency));
        client->Read(rate / 5);
        return client;
    }

    static BandRecording* s_band;
    static RtlTcpServerProcess* s_server;
};

BandRecording* RtlTcpServerTest::s_band = nullptr;
RtlTcpServerProcess* RtlTcpServerTest::s_server = nullptr;

TEST_F(RtlTcpServerTest, GreetsAsADongleWithAnR820T)
{
    TinyClient client(s_server->Port());
    const std::vector<std::uint8_t> header = client.Read(12);
    ASSERT_EQ(header.size(), 12u);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RTL0");
    EXPECT_EQ(header[7], 5) << "tuner type";
    EXPECT_EQ(header[11], 29) << "gain count";
}

// Samples come at the rate asked for, not as fast as the socket takes
// them; a busy machine may slow them down, never speed them up.
TEST_F(RtlTcpServerTest, PacesTheSamplesAtTheRate)
{
    for (unsigned rate : {2'048'000u, 1'024'000u}) {
        const auto client = Tuned(99'450'000, rate);
        const auto start = Clock::now();
        EXPECT_EQ(client->Read(rate * 2, 10s).size(), rate * 2) << rate;
        EXPECT_GT(std::chrono::duration<double>(Clock::now() - start).count(), 0.9) << rate;
    }
}

struct TuneCase {
    const char* name;
    long frequency;
    unsigned rate;
    // Where a station is heard, and where only noise is.
    std::vector<double> stations;
    std::vector<double> noise;
};

void PrintTo(const TuneCase& row, std::ostream* out)
{
    *out << row.name;
}

class RtlTcpTuneTest : public RtlTcpServerTest, public testing::WithParamInterface<TuneCase> {};

// The tuned span shows the recorded stations at their offsets from the
// tuned frequency; what lies beyond the recorded span, or would fold into
// the span from beyond its edge, is noise as loud as the recording's own.
TEST_P(RtlTcpTuneTest, ServesTheSpanAroundTheTunedFrequency)
{
    const TuneCase& row = GetParam();
    const auto client = Tuned(row.frequency, row.rate);
    const Spectrum spectrum = SpectrumOf(client->Samples(row.rate / 4), row.rate);
    // The recording's noise, with its converter's steps, spread over the
    // recorded rate, and the steps of the converter that serves it.
    const double step = 1.0 / 12;
    const double noise = NoisePower(std::sqrt((s_band->noiseRms * s_band->noiseRms + step) * row.rate / s_band->rate + step));
    for (double offset : row.stations)
        EXPECT_GT(Db(BandPower(spectrum, offset) / noise), 20) << "station at " << offset;
    for (double offset : row.noise)
        EXPECT_NEAR(Db(BandPower(spectrum, offset) / noise), 0, 1.0) << "noise at " << offset;
}

INSTANTIATE_TEST_SUITE_P(Tunings, RtlTcpTuneTest, testing::Values(
    // 99.7 MHz 250 kHz above, 100.3 MHz 850 kHz above.
    TuneCase{"BelowAStation", 99'450'000, 2'048'000, {250e3, 850e3}, {-500e3, 500e3}},
    // 100.3 and 100.7 MHz inside; 99.7 MHz would fold in at +848 kHz.
    TuneCase{"PastTheTopOfTheRecording", 100'900'000, 2'048'000, {-600e3, -200e3}, {-900e3, 300e3, 848e3}},
    TuneCase{"OutsideTheRecording", 90'000'000, 2'048'000, {}, {-700e3, -250e3, 0.2e6, 650e3}},
    // At half the rate 100.3 MHz is beyond the span and must not fold in at -174 kHz.
    TuneCase{"AtHalfTheRate", 99'450'000, 1'024'000, {250e3}, {-174e3, -400e3}}),
    [](const auto& info) { return std::string(info.param.name); });


// The level about the converter's middle, its own offset taken away, in dB
// of its steps, and the share of samples at either end of its range.
struct Level {
    double rmsDb;
    double clipped;
};

Level Measure(const std::vector<std::complex<float>>& samples)
{
    const std::complex<float> mean = std::accumulate(samples.begin(), samples.end(), std::complex<float>()) / static_cast<float>(samples.size());
    double power = 0;
    std::size_t clipped = 0;
    for (const std::complex<float>& sample : samples) {
        power += std::norm(sample - mean);
        clipped += std::abs(sample.real()) >= 127 || std::abs(sample.imag()) >= 127;
    }
    return {Db(power / static_cast<double>(samples.size()) / 2), static_cast<double>(clipped) / static_cast<double>(samples.size())};
}

struct GainCase {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> commands;
    // Against the recording's level, or the level itself when absolute.
    double gainDb;
    bool clips;
    bool absolute = false;
};

void PrintTo(const GainCase& row, std::ostream* out)
{
    *out << row.name;
}

class RtlTcpGainTest : public RtlTcpServerTest, public testing::WithParamInterface<GainCase> {};

// A manual gain scales what reaches the 8-bit converter, which clips as a
// real one does; the automatic gain keeps the recording's level and the
// converter's AGC brings it to its own.
TEST_P(RtlTcpGainTest, ScalesAsTheTunerAndConverterWould)
{
    const GainCase& row = GetParam();
    const Level recorded = Measure(Tuned(99'450'000)->Samples(200'000));
    const auto client = Tuned(99'450'000);
    for (const auto& [command, value] : row.commands)
        client->Command(command, value);
    client->Read(400'000);
    const Level level = Measure(client->Samples(200'000));
    if (row.clips) {
        EXPECT_GT(level.clipped, 0.05);
    } else {
        EXPECT_EQ(level.clipped, 0);
        EXPECT_NEAR(level.rmsDb - (row.absolute ? 0 : recorded.rmsDb), row.gainDb, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Gains, RtlTcpGainTest, testing::Values(
    GainCase{"Automatic", {{SetGainMode, 0}, {SetGain, 0}}, 0, false},
    GainCase{"ManualAsRecorded", {{SetGainMode, 1}, {SetGain, 297}}, 0, false},
    GainCase{"ManualLower", {{SetGainMode, 1}, {SetGain, 157}}, -14.0, false},
    GainCase{"NearestOfTheTuner", {{SetGainMode, 1}, {SetGain, 110}}, -17.2, false},
    GainCase{"ManualHighest", {{SetGainMode, 1}, {SetGain, 496}}, 0, true},
    // The converter's AGC brings I and Q to 32 steps rms.
    GainCase{"ConverterAgc", {{SetAgcMode, 1}}, 20 * std::log10(32.0), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A dongle whose crystal runs 50 ppm fast tunes 5 kHz high at 100 MHz
// until the client corrects it by as much.
TEST_F(RtlTcpServerTest, ActsOnTheFrequencyCorrectionOfACrystalThatIsOff)
{
    const RtlTcpServerProcess offServer(s_band->path, {"--ppm-error", "50"});
    ASSERT_EQ(offServer.Error(), "");
    const auto centre = [](unsigned short port, int correction) {
        TinyClient client(port);
        client.Read(12);
        client.Command(SetFrequencyCorrection, static_cast<std::uint32_t>(correction));
        client.Command(SetFrequency, 99'450'000);
        client.Read(400'000);
        return Centroid(SpectrumOf(client.Samples(400'000), 2'048'000), 250e3);
    };
    const double right = centre(s_server->Port(), 0);
    EXPECT_NEAR(centre(offServer.Port(), 0), right - 99.45e6 * 50e-6, 300);
    EXPECT_NEAR(centre(offServer.Port(), 50), right, 300);
}

// Every command is logged, with its value as the client meant it, and a
// rate the recording cannot give is refused, with the samples going on
// at the old one.
TEST_F(RtlTcpServerTest, LogsTheCommandsAndRefusesRatesItCannotServe)
{
    const auto client = Tuned(99'700'000);
    client->Command(SetGainMode, 1);
    client->Command(SetGain, 297);
    client->Command(SetFrequencyCorrection, static_cast<std::uint32_t>(-3));
    client->Command(SetAgcMode, 0);
    client->Command(0x20, 7);
    client->Command(SetSampleRate, 2'000'000);
    ASSERT_TRUE(s_server->WaitForLog("refused sample_rate 2000000", 2s));
    const std::vector<std::string> log = s_server->Log();
    const auto tuned = std::find(log.rbegin(), log.rend(), "set_freq 99700000");
    ASSERT_NE(tuned, log.rend());
    const std::vector<std::string> expected{"set_freq 99700000", "set_gain_mode 1", "set_gain 297", "set_freq_correction -3",
                                            "set_agc_mode 0", "command_0x20 7", "set_sample_rate 2000000"};
    EXPECT_EQ(std::vector<std::string>(tuned.base() - 1, tuned.base() - 1 + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(client->Read(100'000).size(), 100'000u) << "the samples stop";
}

// Dropped on request, the client sees the connection end; the server takes
// the next one as a dongle on a restarted rtl_tcp would.
TEST_F(RtlTcpServerTest, DropsTheClientOnRequestAndServesTheNext)
{
    TinyClient first(s_server->Port());
    first.Read(100'000);
    s_server->Drop();
    EXPECT_TRUE(first.ClosedWithin(2s));
    EXPECT_TRUE(s_server->WaitForLog("dropped", 1s));
    TinyClient second(s_server->Port());
    const std::vector<std::uint8_t> header = second.Read(12);
    ASSERT_EQ(header.size(), 12u);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RTL0");
}

TEST(RtlTcpServerDropAfter, DropsEachClientAfterItsTime)
{
    const RtlTcpServerProcess server(LoadBandRecording(2048).path, {"--drop-after", "0.5"});
    ASSERT_EQ(server.Error(), "");
    TinyClient client(server.Port());
    const auto start = Clock::now();
    EXPECT_TRUE(client.ClosedWithin(3s));
    EXPECT_GT(std::chrono::duration<double>(Clock::now() - start).count(), 0.4);
}

}
