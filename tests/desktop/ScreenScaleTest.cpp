/*
 * Checks WholeScaleFactors against a table. Each entry of a semicolon-separated list, with or
 * without a screen name and "=", is expected to round down to a whole factor of at least 1. Names,
 * entries that are not numbers, and the empty string pass through unchanged.
 */
#include "desktop/ScreenScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FactorCase {
    const char* given;
    const char* whole;
};

TEST(WholeScaleFactors, RoundsEachFactorDownKeepingNamesAndWhatIsNoNumber)
{
    const std::vector<FactorCase> cases = {
        {"2", "2"},
        {"1.5", "1"},
        {"2.75", "2"},
        {"3.0", "3"},
        // Below one the face would shrink below its own pixels.
        {"0.5", "1"},
        {"0", "1"},
        {"-2", "1"},
        {"1.5;2.5;1", "1;2;1"},
        {"DP-1=1.5;HDMI-1=2.25", "DP-1=1;HDMI-1=2"},
        {"DP-1=2;1.75", "DP-1=2;1"},
        {"big", "big"},
        {"DP-1=big;1.5", "DP-1=big;1"},
        {"", ""},
    };
    for (const FactorCase& c : cases)
        EXPECT_EQ(WholeScaleFactors(c.given).toStdString(), c.whole) << "given \"" << c.given << "\"";
}

} // namespace
