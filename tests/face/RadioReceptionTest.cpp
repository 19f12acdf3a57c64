/*
 * Checks the signal meter, the stereo lamp and the station name field, which the clock tick and
 * each tune refresh from the module's scripted reception. On writes a preset file with 96.40 as
 * the last channel and a two-channel list, then shows the window tuned there with the log cleared.
 * Release clicks a control through its hit region. Each check compares face areas with skin
 * pictures.
 */
#include "face/FaceSlots.h"
#include "RadioOpsFixture.h"

using namespace FaceChecks;

namespace {

const QString Lit = QStringLiteral("RES\\MainBtn\\bu_6.bmp");
const QString Mono = QStringLiteral("RES\\MainBtn\\bu_6_mono.bmp");

// The meter picture for a bar count from 0 to 5.
QString Meter(int bars)
{
    return QStringLiteral("RES\\MainBtn\\signal_%1.bmp").arg(bars);
}

// Playing 96.40, which has a stored name only where a case writes one.
class RadioReception : public RadioOpsFixture {
protected:
    // stations is spliced into the [Station] section, for example "9640=Stored\n", ahead of the
    // channel list.
    TfrmRadio& On(const QByteArray& stations = {})
    {
        WritePresets("[LastOne]\nLastChannel=9640\n[Station]\n" + stations +
                     "[Channel]\nNum=2\n1=9640\n2=9120\n");
        return Shown(9640);
    }

    void Release(int slot)
    {
        const QPoint at = SlotPoint(state, slot);
        radio->imgBackgroundMouseUp(Qt::LeftButton, at.x(), at.y());
    }

    // The meter sits at (64, 120) and the lamp at (293, 234). Both are compared unkeyed.
    bool MeterShows(int bars) const { return FaceShows(64, 120, Meter(bars)); }
    bool LampShows(const QString& lamp) const { return FaceShows(293, 234, lamp); }
    QImage NameField() const { return Face().copy(TfrmRadio::StationNameField); }
    QImage OnFace() const { return Picture(QStringLiteral("RES\\main_on.jpg")); }
};

struct LevelCase {
    int signal;
    int stereo;
    int bars;
};

TEST_F(RadioReception, TheClockTickShowsTheMeterLevelAndTheLamp)
{
    TfrmRadio& radio = On();
    // Bars follow (signal + 19) / 20 held within 0 to 5: 55 gives 74 / 20 = 3, 81 gives 5, 150
    // stays at 5 and -3 gives 0. The lamp follows the stereo flag.
    const LevelCase cases[] = {{0, 0, 0},  {1, 1, 1},   {20, 0, 1},  {21, 1, 2},  {55, 0, 3},
                               {80, 1, 4}, {81, 0, 5}, {100, 1, 5}, {150, 0, 5}, {-3, 1, 0}};
    for (const LevelCase& c : cases) {
        module->SetReception(c.signal, c.stereo, "");
        radio.tmrTimeTimer();
        EXPECT_TRUE(MeterShows(c.bars)) << "signal " << c.signal;
        EXPECT_TRUE(LampShows(c.stereo ? Lit : Mono)) << "signal " << c.signal;
    }
    // Each level's picture differs from the others, so the checks above
    // tell the levels apart.
    for (int bars = 0; bars < 5; ++bars)
        EXPECT_NE(Picture(Meter(bars)), Picture(Meter(bars + 1))) << bars;
}

TEST_F(RadioReception, EveryTuneReadsTheReceptionAtOnce)
{
    TfrmRadio& radio = On();
    // A step up, a stop, preset 2 and a scan up each count as a tune.
    const std::function<void()> tunes[] = {
        [&] { Release(Slot::TuneUp); },
        [&] { Release(Slot::Stop); },
        [&] { radio.PresetCommand(2); },
        [&] { Release(Slot::ScanUp); },
    };
    // Signals 10, 35, 60 and 85 give 1, 2, 3 and 5 bars, with stereo flags 0, 1, 1 and 0 from
    // signal / 20 % 2.
    int signal = 10;
    for (const auto& tune : tunes) {
        module->SetReception(signal, signal / 20 % 2, "");
        tune();
        EXPECT_TRUE(MeterShows((signal + 19) / 20)) << "signal " << signal;
        EXPECT_TRUE(LampShows(signal / 20 % 2 ? Lit : Mono)) << "signal " << signal;
        signal += 25;
    }
}

TEST_F(RadioReception, TheBroadcastNameFillsAnEmptyFieldAndGoesWhenTuningAway)
{
    TfrmRadio& radio = On();
    // Before any name arrives, the field shows the on-face picture unchanged.
    ASSERT_TRUE(AreaIsPicture(Face(), TfrmRadio::StationNameField, OnFace()));
    module->SetReception(90, 1, "RADIO ON");
    radio.tmrTimeTimer();
    EXPECT_FALSE(NameFieldBlank());
    const QImage named = NameField();

    // The same name on the next tick is left as it is; another replaces it
    // whole.
    radio.tmrTimeTimer();
    EXPECT_EQ(NameField(), named);
    module->SetReception(90, 1, "OTHER");
    radio.tmrTimeTimer();
    EXPECT_FALSE(NameFieldBlank());
    EXPECT_NE(NameField(), named);

    // The tuner knows no name after the step: the field is blank again.
    module->SetReception(20, 0, "");
    // After the step the tuner reports no name, and the field goes blank at once as well as on the
    // next tick.
    Release(Slot::TuneUp);
    EXPECT_TRUE(NameFieldBlank());
    radio.tmrTimeTimer();
    EXPECT_TRUE(NameFieldBlank());
}

TEST_F(RadioReception, AStoredNameWinsOverTheBroadcastOne)
{
    TfrmRadio& radio = On("9640=Stored\n");
    // A stop redraws the stored name for 96.40. Neither the broadcast name nor a second stop
    // changes it.
    Release(Slot::Stop);
    ASSERT_FALSE(NameFieldBlank());
    const QImage stored = NameField();
    module->SetReception(90, 1, "RADIO ON");
    radio.tmrTimeTimer();
    EXPECT_EQ(NameField(), stored);
    Release(Slot::Stop);
    EXPECT_EQ(NameField(), stored);
    Release(Slot::TuneUp);
    radio.tmrTimeTimer();
    EXPECT_FALSE(NameFieldBlank()) << "96.45 has no stored name: the broadcast one shows";
}

TEST_F(RadioReception, ALongBroadcastNameIsCutToItsEightCharacters)
{
    TfrmRadio& radio = On();
    module->SetReception(90, 1, "ABCDEFGH");
    radio.tmrTimeTimer();
    const QImage eight = NameField();
    module->SetReception(90, 1, "ABCDEFGHIJKLMNOP");
    radio.tmrTimeTimer();
    // Sixteen characters draw exactly like their first eight.
    EXPECT_EQ(NameField(), eight);
}

TEST_F(RadioReception, NothingIsReadOrDrawnWhileOff)
{
    TfrmRadio& radio = On();
    module->SetReception(100, 0, "RADIO ON");
    Release(Slot::Power);
    ASSERT_EQ(state.RadioMode, 0);
    // With the power off, neither a tick nor ShowStationName may read reception. The meter, lamp
    // and name areas keep the main_off picture.
    const int reads = module->ReceptionReads();
    radio.tmrTimeTimer();
    radio.ShowStationName(9640);
    EXPECT_EQ(module->ReceptionReads(), reads);
    const QImage off = Picture(QStringLiteral("RES\\main_off.jpg"));
    for (const QRect& area : {QRect(64, 120, 34, 20), QRect(293, 234, 24, 16), TfrmRadio::StationNameField})
        EXPECT_TRUE(AreaIsPicture(Face(), area, off)) << area.x() << "," << area.y();
}

TEST_F(RadioReception, AModuleWithoutTheReceptionEntryPointsLeavesTheFaceAsTheSkinDrawsIt)
{
    // Without the optional entry points, neither the tick nor a tune reads reception. The meter
    // and lamp areas stay as the on-face picture draws them, and the name field stays blank.
    moduleVariant = RecordingModule::Variant::WithoutOptional;
    TfrmRadio& radio = On();
    module->SetReception(0, 0, "RADIO ON");
    radio.tmrTimeTimer();
    Release(Slot::TuneUp);
    EXPECT_EQ(module->ReceptionReads(), 0) << "GetStereo is not asked either";
    EXPECT_TRUE(AreaIsPicture(Face(), QRect(64, 120, 34, 20), OnFace()));
    EXPECT_TRUE(AreaIsPicture(Face(), QRect(293, 234, 24, 16), OnFace()));
    EXPECT_TRUE(NameFieldBlank());
}

}
