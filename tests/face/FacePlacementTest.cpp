#include "face/FacePlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The generated face's shape within the 575 x 404 window.
const QRect Face(10, 6, 488, 322);

struct PlacementCase {
    const char* name;
    QPoint wanted;
    QRect screen;
    QPoint placed;
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class FaceOnScreenTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FaceOnScreenTest, MovesTheWindowOnlyAsFarAsTheFaceNeeds)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(FaceOnScreen(c.wanted, Face, c.screen), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FaceOnScreenTest,
    ::testing::Values(
        PlacementCase{"Roomy", {224, 82}, {0, 0, 1024, 768}, {224, 82}},
        // Only the transparent margin above the face leaves the screen.
        PlacementCase{"MarginAboveTheTop", {112, -2}, {0, 0, 800, 600}, {112, -2}},
        // 1920 x 1080 at a factor of 2: the centre less 100 is above the top.
        PlacementCase{"AboveTheTop", {192, -32}, {0, 0, 960, 540}, {192, -6}},
        PlacementCase{"PastTheBottomRight", {700, 500}, {0, 0, 1024, 768}, {526, 440}},
        PlacementCase{"LeftOfTheLeft", {-50, 100}, {0, 0, 1024, 768}, {-10, 100}},
        PlacementCase{"OnASecondScreen", {1900, -200}, {1920, 0, 1280, 800}, {1910, -6}},
        PlacementCase{"FaceLargerThanTheScreen", {-100, -100}, {0, 0, 400, 300}, {-10, -6}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

} // namespace
