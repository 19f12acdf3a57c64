/*
 * Checks that SettingsFromEnvironment takes the sample rate from SOLVANE_TUNER_RATE only for the
 * listed rates (1.024, 1.28, 2.048 and 2.304 MHz). Empty, unlisted, suffixed, fractional, negative
 * or overflowing text all give DefaultSdrSampleRate.
 */
#include "TunerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct RateCase {
    const char* value;
    unsigned rate;
};

void PrintTo(const RateCase& row, std::ostream* os)
{
    *os << '"' << row.value << '"';
}

class TunerRateSettingTest : public testing::TestWithParam<RateCase> {
protected:
    // Unset after each case, so a value does not leak into later cases or other suites reading the
    // environment.
    void TearDown() override { unsetenv("SOLVANE_TUNER_RATE"); }
};

// Only rates the receiver's chain divides down to its multiplex, within
// the dongle's range, are taken; anything else gives the default.
TEST_P(TunerRateSettingTest, TakesTheRatesTheReceiverWorksAtElseTheDefault)
{
    // The third argument 1 overwrites any value left from before.
    setenv("SOLVANE_TUNER_RATE", GetParam().value, 1);
    EXPECT_EQ(SettingsFromEnvironment().sampleRate, GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Values, TunerRateSettingTest,
                         testing::Values(RateCase{"", DefaultSdrSampleRate}, RateCase{"1024000", 1'024'000},
                                         RateCase{"1280000", 1'280'000}, RateCase{"2304000", 2'304'000},
                                         RateCase{"2048000", 2'048'000},
                                         // Not a multiple of 256 kHz, though a dongle takes it.
                                         RateCase{"2400000", DefaultSdrSampleRate},
                                         RateCase{"768000", DefaultSdrSampleRate},
                                         RateCase{"2560000", DefaultSdrSampleRate},
                                         RateCase{"1024000sps", DefaultSdrSampleRate},
                                         RateCase{"1.024e6", DefaultSdrSampleRate},
                                         RateCase{"-1024000", DefaultSdrSampleRate},
                                         RateCase{"99999999999999999999", DefaultSdrSampleRate}));

}
