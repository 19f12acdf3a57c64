#include "sdr/FmChannel.h"
#include "sdr/RdsDemodulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr double Rate = FmChannel::MultiplexRate;
constexpr double BitRate = 1187.5;
constexpr double Injection = 0.04;

struct Air {
    // What a retune leaves in the multiplex before the station: the
    // discriminator's output while the dongle settles, full scale.
    double junkSeconds;
    double junkLevel;
    // The subcarrier's phase against the receiver's oscillator at start.
    double phase;
    const char* name;
};

void PrintTo(const Air& air, std::ostream* os)
{
    *os << air.name;
}

// The station's data bits as RDS sends them: differentially coded,
// each as a biphase symbol on 57 kHz, with a little noise, after the junk.
std::vector<float> Multiplex(const Air& air, const std::vector<std::uint8_t>& data)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> junk(-static_cast<float>(air.junkLevel), static_cast<float>(air.junkLevel));
    std::normal_distribution<float> noise(0, 0.002f);
    std::vector<float> multiplex;
    for (std::size_t n = 0; n < static_cast<std::size_t>(air.junkSeconds * Rate); ++n)
        multiplex.push_back(junk(random));
    std::uint8_t level = 0;
    const auto perBit = Rate / BitRate;
    for (std::size_t bit = 0; bit < data.size(); ++bit) {
        level ^= data[bit];
        const double symbol = level ? 1 : -1;
        for (auto n = static_cast<std::size_t>(bit * perBit); n < static_cast<std::size_t>((bit + 1) * perBit); ++n) {
            const double within = n / perBit - static_cast<double>(bit);
            const double biphase = within < 0.5 ? symbol : -symbol;
            const double t = n / Rate;
            multiplex.push_back(static_cast<float>(Injection * biphase * std::sin(2 * M_PI * 57'000 * t + air.phase)) +
                                noise(random));
        }
    }
    return multiplex;
}

// How many bits the demodulator gave before the ones from which on every
// bit is the station's: heard[k] is sent[k - shift] for the shift that
// matches the last bits heard.
std::size_t BitsBeforeLock(const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& heard)
{
    constexpr long Tail = 200;
    const auto size = static_cast<long>(heard.size());
    for (long shift = -Tail; shift < size - Tail; ++shift) {
        auto matches = [&](long k) { return k - shift >= 0 && k - shift < static_cast<long>(sent.size()) && heard[k] == sent[k - shift]; };
        long k = size;
        while (k > 0 && matches(k - 1))
            --k;
        if (k <= size - Tail)
            return static_cast<std::size_t>(k);
    }
    return heard.size();
}

class RdsDemodulatorTest : public testing::TestWithParam<Air> {};

// Tuned to a station, the bits are right within a tenth of a second of
// the junk's end, so that the name can follow soon.
TEST_P(RdsDemodulatorTest, LocksSoonAfterTheRetune)
{
    const Air& air = GetParam();
    std::mt19937 random(3);
    std::vector<std::uint8_t> data(1200);
    for (std::uint8_t& bit : data)
        bit = random() & 1;
    const std::vector<float> multiplex = Multiplex(air, data);

    RdsDemodulator demodulator;
    std::vector<std::uint8_t> heard;
    demodulator.Process(multiplex.data(), multiplex.size(), heard);
    ASSERT_GT(heard.size(), data.size() / 2);
    const std::size_t junkBits = static_cast<std::size_t>(air.junkSeconds * BitRate);
    EXPECT_LE(BitsBeforeLock(data, heard), junkBits + static_cast<std::size_t>(0.1 * BitRate));
}

INSTANTIATE_TEST_SUITE_P(Retunes, RdsDemodulatorTest,
                         testing::Values(Air{0, 0, 0, "Clean"}, Air{0, 0, 2.0, "TurnedPhase"},
                                         Air{0.03, 1.0, 0, "AfterJunk"}, Air{0.03, 1.0, 1.2, "AfterJunkTurned"}),
                         [](const testing::TestParamInfo<Air>& info) { return info.param.name; });

}
