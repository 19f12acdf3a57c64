/*
 * Checks how the face draws the tuning scale and moves its pointer. Cases set the module's band
 * with SetBand, create or show the face, then compare the shared state, the pointer image's
 * position, the face's pixels and the module's call log with worked numbers. In every case the
 * pointer's left edge follows (frequency - low) / 10 + BarLeft - 11, and the scale line spans
 * (high - low) / 10 pixels. Dragging the pointer changes only the face and readout, and the
 * release retunes the module. The scan timer cases queue module readings and call tmrScanTimer
 * directly, one tick per call.
 */
#include "face/FrequencyText.h"
#include "RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QTimer>

using namespace FaceChecks;

namespace {

using RadioTuning = RadioOpsFixture;

// low and high are the band's edges as the module reports them, barLeft and barRight the expected
// end pixels of the line, and the labels the texts expected under each end.
struct ScaleCase {
    const char* name;
    int low, high;
    int barLeft, barRight;
    const char* lowLabel;
    const char* highLabel;
};

// Cases print as their names in test listings.
void PrintTo(const ScaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class RadioTuningScale : public RadioTuning, public testing::WithParamInterface<ScaleCase> {};

// The scale the creation event draws: the line, the ticks counted from the
// high end and the band labels, on the face's own pixels.
TEST_P(RadioTuningScale, DrawnOnTheFace)
{
    const ScaleCase& row = GetParam();
    Module().SetBand(row.low, row.high, 5);
    Create();
    // The bar is (high - low) / 10 pixels wide: 87.50 to 108.00 gives 2050 / 10 = 205, from 80 to
    // 285.
    ASSERT_EQ(state.BarLeft, row.barLeft);
    ASSERT_EQ(state.BarRight, row.barRight);

    const QImage& face = Face();
    const QImage lit = Picture(QStringLiteral("RES\\main_on.jpg"));
    // The line lies on row 185 from barLeft to barRight inclusive, and the pixels just past either
    // end keep the lit face.
    for (int x = row.barLeft; x <= row.barRight; ++x)
        ASSERT_EQ(face.pixel(x, 185), ScaleColour()) << "line at x " << x;
    EXPECT_EQ(face.pixel(row.barLeft - 1, 185), lit.pixel(row.barLeft - 1, 185));
    EXPECT_EQ(face.pixel(row.barRight + 1, 185), lit.pixel(row.barRight + 1, 185));

    int ticks = 0;
    // Ticks start at barRight and step 5 pixels left while on the bar, so Fm87_108 has 42, at 285
    // down to 80; the first, fifth, ninth and so on run from y 178, the rest from 181, all down to
    // the line.
    for (int x = row.barRight, k = 0; x >= row.barLeft; x -= 5, ++k, ++ticks) {
        const int top = k % 4 == 0 ? 178 : 181;
        for (int y = top; y < 185; ++y)
            ASSERT_EQ(face.pixel(x, y), ScaleColour()) << "tick at x " << x << " y " << y;
        // The pixel above each tick's top must be the lit face, so a tick one pixel too tall
        // fails.
        EXPECT_EQ(face.pixel(x, top - 1), lit.pixel(x, top - 1)) << "tick at x " << x << " is too long";
        // Between ticks the face is untouched above the line.
        EXPECT_EQ(face.pixel(x - 2, 182), lit.pixel(x - 2, 182));
    }
    EXPECT_GT(ticks, 0);

    // The five-character low label starts 12 pixels left of barLeft and the six-character high
    // label 24 pixels left of barRight, both on y 187.
    EXPECT_TRUE(ShowsDigits(face, AppDir(), row.barLeft - 12, 187, QString::fromLatin1(row.lowLabel), false, 5, true));
    EXPECT_TRUE(ShowsDigits(face, AppDir(), row.barRight - 24, 187, QString::fromLatin1(row.highLabel), false, 6, true));
    EXPECT_EQ(state.BandLowText, QString::fromLatin1(row.lowLabel));
    EXPECT_EQ(state.BandHighText, QString::fromLatin1(row.highLabel));
}

// Each bar's width equals (high - low) / 10: 198 for Fm88_107, 140 for Japan76_90, 90 for
// Oirt65_74 and 50 for Other90_95.
INSTANTIATE_TEST_SUITE_P(Bands, RadioTuningScale,
                         testing::Values(ScaleCase{"Fm87_108", 8750, 10800, 80, 285, "87.50", "108.00"},
                                         ScaleCase{"Fm88_107", 8810, 10790, 87, 285, "88.10", "107.90"},
                                         ScaleCase{"Japan76_90", 7600, 9000, 90, 230, "76.00", "90.00"},
                                         ScaleCase{"Oirt65_74", 6500, 7400, 110, 200, "65.00", "74.00"},
                                         // Not one of the face's bands: a bar of its own on the face.
                                         ScaleCase{"Other90_95", 9000, 9500, 235, 285, "90.00", "95.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// frequency is the tuned frequency and left the expected x of the pointer image.
struct PointerCase {
    const char* name;
    int low, high, frequency, left;
};

// Cases print as their names in test listings.
void PrintTo(const PointerCase& row, std::ostream* out)
{
    *out << row.name;
}

class RadioTuningPointer : public RadioTuning, public testing::WithParamInterface<PointerCase> {};

TEST_P(RadioTuningPointer, StandsOverTheTunedFrequency)
{
    const PointerCase& row = GetParam();
    Module().SetBand(row.low, row.high, 5);
    TfrmRadio& radio = Shown(row.frequency);
    radio.SetBarPointer();
    EXPECT_EQ(radio.Image1->x(), row.left);
    EXPECT_EQ(radio.Image1->y(), 164);
    // SetBarPointer reads the frequency once and sends nothing to the module.
    EXPECT_EQ(ModuleLog(), std::vector<std::string>{"GetFrequency(0)"});
}

// Middle gives 1050 / 10 + 80 - 11 = 174, Truncated drops the half step of 8755 to give 69, Japan
// gives 400 / 10 + 79 = 119 and OtherBand 250 / 10 + 224 = 249.
INSTANTIATE_TEST_SUITE_P(WorkedNumbers, RadioTuningPointer,
                         testing::Values(PointerCase{"Middle", 8750, 10800, 9800, 174},
                                         PointerCase{"LowEnd", 8750, 10800, 8750, 69},
                                         PointerCase{"HighEnd", 8750, 10800, 10800, 274},
                                         PointerCase{"Truncated", 8750, 10800, 8755, 69},
                                         PointerCase{"Japan", 7600, 9000, 8000, 119},
                                         PointerCase{"OtherBand", 9000, 9500, 9250, 249}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioTuning, DragPastTheRightEndStopsAtTheTopOfTheBand)
{
    // 9800 puts the pointer at 174, as in the Middle case.
    TfrmRadio& radio = Shown(9800);
    radio.SetBarPointer();
    module->ClearLog();

    radio.DotDown(Qt::LeftButton, 11, 6);
    // Pressing the pointer blanks the name field straight away.
    EXPECT_TRUE(NameFieldBlank());
    radio.DotMove(11 + 500, 6);
    // A 500 pixel move would pass the band's top, so the pointer stops at 274; PointerFreqText
    // holds "10800" without a separator while the readout shows "108.00".
    EXPECT_EQ(radio.Image1->x(), 274);
    EXPECT_EQ(state.PointerFreqText, QStringLiteral("10800"));
    EXPECT_TRUE(Readout(QStringLiteral("108.00")));
    EXPECT_TRUE(ModuleLog().empty()) << "dragging does not retune";

    // Once past the end the pointer rests there.
    radio.DotMove(11 + 30, 6);
    EXPECT_EQ(radio.Image1->x(), 274);

    radio.DotUp(Qt::LeftButton, 11, 6);
    EXPECT_EQ(state.PointerDragging, 0);
    // The release sends the pointer's frequency to the module in a single call.
    EXPECT_EQ(ModuleLog(), std::vector<std::string>{"SetFrequency(0, 10800)"});
}

TEST_F(RadioTuning, DragToTheMiddleTunesAndNamesTheStation)
{
    WritePresets("[Station]\n9800=Jazz\n");
    TfrmRadio& radio = Shown(8750);
    radio.SetBarPointer();
    ASSERT_EQ(radio.Image1->x(), 69);
    module->ClearLog();

    radio.DotDown(Qt::LeftButton, 11, 6);
    radio.DotMove(11 + 105, 6);
    // Moving 105 pixels from 69 lands on 174, which is (174 - 69) * 10 + 8750 = 9800.
    EXPECT_EQ(radio.Image1->x(), 174);
    EXPECT_TRUE(Readout(QStringLiteral("98.00")));
    EXPECT_TRUE(NameFieldBlank());

    // The name is written only at release, once the module has been retuned.
    radio.DotUp(Qt::LeftButton, 11, 6);
    EXPECT_EQ(ModuleLog(), std::vector<std::string>{"SetFrequency(0, 9800)"});
    EXPECT_FALSE(NameFieldBlank()) << "the station's name is written";
}

TEST_F(RadioTuning, ClickOnThePointerRetunesToTheFrequencyUnderItsTip)
{
    TfrmRadio& radio = Shown(8755);
    radio.SetBarPointer();
    module->ClearLog();

    // 8755 truncates to x 69, so the frequency under the pointer is 8750, not the tuned 8755; a
    // press and release without a move sends that.
    radio.DotDown(Qt::LeftButton, 4, 4);
    radio.DotUp(Qt::LeftButton, 4, 4);
    EXPECT_EQ(radio.Image1->x(), 69);
    EXPECT_EQ(ModuleLog(), std::vector<std::string>{"SetFrequency(0, 8750)"});
    EXPECT_TRUE(NameFieldBlank()) << "no name stored for 8750";
}

TEST_F(RadioTuning, MovesWithoutAPressDoNothing)
{
    TfrmRadio& radio = Shown(9800);
    radio.SetBarPointer();
    radio.DotMove(100, 6);
    // Without DotDown the move leaves the pointer at 174.
    EXPECT_EQ(radio.Image1->x(), 174);
}

struct ScanTimerCase {
    // direction is 1 for up and 0 for down, start the frequency the scan began on, readings what
    // the module reports one per tick, and the final values what the face shows once set back to
    // start.
    const char* name;
    int direction, start;
    std::vector<int> readings;
    const char* finalReadout;
    int finalLeft;
};

// Cases print as their names in test listings.
void PrintTo(const ScanTimerCase& row, std::ostream* out)
{
    *out << row.name;
}

class RadioTuningScanTimer : public RadioTuning, public testing::WithParamInterface<ScanTimerCase> {};

// Each tick shows the moving frequency; the tick that finds the scan back
// at its start after a wrap ends it and sets the radio back.
TEST_P(RadioTuningScanTimer, EndsAScanThatWentOnceRound)
{
    const ScanTimerCase& row = GetParam();
    TfrmRadio& radio = Shown(row.start);
    // The scan state is set by hand: start and previous frequency both on start, and no wrap seen.
    state.ScanStartFrequency = row.start;
    state.ScanPreviousFrequency = row.start;
    state.ScanDirection = row.direction;
    state.ScanWrapped = 0;
    radio.tmrScan->start();
    module->QueueFrequencies(row.readings);

    // Every reading but the last is a tick that keeps the timer running and shows that reading in
    // the readout.
    for (std::size_t i = 0; i + 1 < row.readings.size(); ++i) {
        radio.tmrScanTimer();
        ASSERT_TRUE(radio.tmrScan->isActive()) << "ended early at reading " << row.readings[i];
        ASSERT_TRUE(Readout(FrequencyText(row.readings[i], QLatin1Char('.'))));
    }
    EXPECT_FALSE(Logged(ModuleLog(), "AutoScan(-1)"));

    radio.tmrScanTimer();
    EXPECT_FALSE(radio.tmrScan->isActive());
    const std::vector<std::string> log = ModuleLog();
    const std::vector<std::string> ending{"GetFrequency(0)", "AutoScan(-1)",
                                          "SetFrequency(0, " + std::to_string(row.start) + ")"};
    ASSERT_GE(log.size(), ending.size());
    // Only the last three calls are compared, so calls made while showing the face do not matter.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), ending);
    EXPECT_TRUE(Readout(QString::fromLatin1(row.finalReadout)));
    // finalLeft is start's pointer x: 10000 gives 1250 / 10 + 69 = 194 and 9000 gives 94.
    EXPECT_EQ(radio.Image1->x(), row.finalLeft);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RadioTuningScanTimer,
                         testing::Values(ScanTimerCase{"UpFrom10000", 1, 10000, {10200, 10700, 8800, 9500, 10050},
                                                       "100.00", 194},
                                         ScanTimerCase{"DownFrom9000", 0, 9000, {8900, 8760, 10700, 9600, 8990},
                                                       "90.00", 94},
                                         // The first run tunes the band's low edge: a scan up from there
                                         // wraps only by jumping back from the top.
                                         ScanTimerCase{"UpFromTheLowEdge", 1, 8750, {9500, 10800, 8750}, "87.50", 69},
                                         ScanTimerCase{"DownFromTheHighEdge", 0, 10800, {9900, 8750, 10700},
                                                       "108.00", 274}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioTuning, ScanTimerShowsTheMovingFrequencyAndPointer)
{
    TfrmRadio& radio = Shown(10000);
    state.ScanStartFrequency = 10000;
    state.ScanPreviousFrequency = 10000;
    state.ScanDirection = 1;
    radio.tmrScan->start();
    module->QueueFrequencies({10200});
    radio.tmrScanTimer();
    EXPECT_TRUE(Readout(QStringLiteral("102.00")));
    // 10200 gives (10200 - 8750) / 10 + 69 = 214.
    EXPECT_EQ(radio.Image1->x(), 214);
}

TEST_F(RadioTuning, ReadingEqualToTheStartBeforeAWrapDoesNotEndTheScan)
{
    TfrmRadio& radio = Shown(10000);
    state.ScanStartFrequency = 10000;
    state.ScanPreviousFrequency = 10000;
    state.ScanDirection = 1;
    state.ScanWrapped = 0;
    radio.tmrScan->start();
    // Two readings equal to the start come before any wrap, so neither ends the scan and
    // ScanWrapped stays 0.
    module->QueueFrequencies({10000, 10000, 10100});
    for (int tick = 0; tick < 3; ++tick)
        radio.tmrScanTimer();
    EXPECT_TRUE(radio.tmrScan->isActive());
    EXPECT_EQ(state.ScanWrapped, 0);
    EXPECT_FALSE(Logged(ModuleLog(), "AutoScan(-1)"));
}

TEST_F(RadioTuning, ScanTimerWithTheRadioOffDrawsNothing)
{
    TfrmRadio& radio = Shown(10000);
    // With RadioMode 0 the queued 10200 neither reaches the readout, which keeps "100.00", nor
    // moves the pointer; the tick is called directly with the timer never started.
    state.RadioMode = 0;
    state.ScanStartFrequency = 10000;
    state.ScanPreviousFrequency = 10000;
    state.ScanDirection = 1;
    const int left = radio.Image1->x();
    module->QueueFrequencies({10200});
    radio.tmrScanTimer();
    EXPECT_TRUE(Readout(QStringLiteral("100.00")));
    EXPECT_EQ(radio.Image1->x(), left);
}

}
