/*
 * Checks what the radio face restores at start from the presets file and the radio module. Each
 * case writes a presets file with WritePresets, then builds and shows the face on a module
 * frequency. It then reads back the shared state, the module's call log and the face's pixels.
 * RowShows, RowUntouched and NameUntouched compare regions of the face with digit pictures or the
 * lit face picture, and ExpectTheRestOfTheFace checks the parts drawn whatever the presets hold.
 * Two parameterised suites feed damaged "LastChannel" values and out-of-range "Num" values through
 * the same restore.
 */
#include "face/FrequencyText.h"
#include "FileOpens.h"
#include "RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QTimer>

using namespace FaceChecks;

namespace {

// Channel n of a preset file written by these cases sits on 8750 + 100 n.
QByteArray ChannelSection(int count)
{
    // All twenty channel keys are written whatever count is, so "Num" alone decides how many the
    // restore reads; ChannelSection(3) still holds keys up to 20=10750.
    QByteArray section = "[Channel]\nNum=" + QByteArray::number(count) + "\n";
    for (int channel = 1; channel <= 20; ++channel)
        section += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 100 * channel) + "\n";
    return section;
}

class RadioRestore : public RadioOpsFixture {
protected:
    bool RowShows(int channel, const QString& text) const
    {
        // Rows sit in two columns of six, channels 1 to 6 on the left and 7 to 12 on the right,
        // both starting at y 74 and 15 pixels apart: channel 1 gives 15 * 1 + 59 = 74 and channel
        // 7 gives 15 * 7 - 31 = 74.
        const bool left = channel <= 6;
        const int y = left ? 15 * channel + 59 : 15 * channel - 31;
        // In either column the two-character channel number sits 17 pixels left of the
        // six-character frequency text.
        return ShowsDigits(Face(), AppDir(), left ? 271 : 337, y, QString::number(channel), false, 2) &&
               ShowsDigits(Face(), AppDir(), left ? 288 : 354, y, text, false, 6);
    }

    // The list area of one row (number and frequency) shows the lit face.
    bool RowUntouched(int row) const
    {
        // Rows here count from zero, so row 6 is channel 7 at the top of the right column; the 60
        // by 12 area starts one pixel above and left of the text RowShows checks.
        const int k = row % 6;
        const int x = row < 6 ? 270 : 336;
        return AreaIsPicture(Face(), QRect(x, 73 + 15 * k, 60, 12), Picture(QStringLiteral("RES\\main_on.jpg")));
    }

    bool NameUntouched() const
    {
        // An untouched station name field means no name was drawn there.
        return AreaIsPicture(Face(), QRect(127, 98, 120, 16), Picture(QStringLiteral("RES\\main_on.jpg")));
    }

    // What every restore draws whatever the presets hold.
    void ExpectTheRestOfTheFace(TfrmRadio& radio, const QString& readout)
    {
        EXPECT_TRUE(Readout(readout));
        EXPECT_TRUE(FaceShows(268, 223, QStringLiteral("RES\\Number\\clock_symbol.bmp"), true));
        EXPECT_TRUE(FaceShows(288, 223, QStringLiteral("RES\\Number\\clock_symbol.bmp"), true));
        EXPECT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5a.bmp"), true));
        EXPECT_TRUE(ShowsDigits(Face(), AppDir(), 254, 223, QStringLiteral("09"), false, 2, true)) << "the clock";
        EXPECT_TRUE(radio.tmrTime->isActive());
        EXPECT_TRUE(radio.imgVolDot->isVisibleTo(&radio));
        EXPECT_TRUE(radio.imgPlus->isEnabled());
        EXPECT_TRUE(radio.imgMin->isEnabled());
        // The volume dot must sit at the knob point picked by the current volume step.
        EXPECT_EQ(radio.imgVolDot->pos(), state.KnobPoints[state.VolumeStep]);
    }
};

TEST_F(RadioRestore, TunesTheRememberedFrequency)
{
    // The remembered 9640 wins over the 8800 the module reports when shown.
    WritePresets("[LastOne]\nLastChannel=9640\n" + ChannelSection(3));
    mixer.SetExternalVolume(30000);
    TfrmRadio& radio = Shown(8800);
    EXPECT_EQ(state.CurrentFrequency, 9640);
    EXPECT_EQ(state.ChannelPage, 1);
    // The pointer's x is (frequency - 8750) / 10 + 80 - 11: (9640 - 8750) / 10 = 89, so x is 158.
    EXPECT_EQ(radio.Image1->x(), (9640 - 8750) / 10 + 80 - 11);
    // Integer division gives 30000 / 2730 = 10, since an eleventh step would need 30030.
    EXPECT_EQ(state.VolumeStep, 30000 / 2730);
    ExpectTheRestOfTheFace(radio, QStringLiteral("96.40"));

    // A second restore reads the module once and retunes it to the remembered frequency, with no
    // other module call.
    module->ClearLog();
    radio.RestoreRadioState();
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"GetFrequency(0)", "SetFrequency(0, 9640)"}));
}

TEST_F(RadioRestore, SixtyNamedChannelsComeFromOneReadingOfTheFile)
{
    // The tuned channel is on the first page, where its name is drawn from.
    QByteArray presets = "[LastOne]\nLastChannel=8900\n[Channel]\nNum=60\n";
    QByteArray names = "[Station]\n";
    for (int channel = 1; channel <= 60; ++channel) {
        // Channel n sits on 8720 + 30 n, so channel 6 is the tuned 8900 on page one and channel 60
        // is 10520.
        const QByteArray frequency = QByteArray::number(8720 + 30 * channel);
        presets += QByteArray::number(channel) + "=" + frequency + "\n";
        names += frequency + "=Radio " + QByteArray::number(channel) + "\n";
    }
    WritePresets(presets + names);
    TfrmRadio& radio = Shown(8800);
    // Letting the file settle before the watcher starts keeps the reading done while showing the
    // face out of the count.
    LetTheFileSettle();
    FileOpens opens(state.PresetFilePath);
    ASSERT_TRUE(opens.Watching());
    radio.RestoreRadioState();
    // Loading sixty channels and their station names takes exactly one open of the presets file.
    EXPECT_EQ(opens.Count(), 1);
    EXPECT_EQ(state.ChannelCount, 60);
    EXPECT_EQ(state.ChannelFreq[60], 8720 + 30 * 60);
    EXPECT_EQ(state.CurrentFrequency, 8900);
    EXPECT_FALSE(NameUntouched()) << "the tuned channel's name is not drawn";
}

TEST_F(RadioRestore, NoChannelsLeavesTheListBlank)
{
    // A station name is stored for 8750 but Num=0 loads no channel, so neither the list nor the
    // name field is drawn; the remembered 9640 still reaches the module.
    WritePresets("[LastOne]\nLastChannel=9640\n[Station]\n8750=Band Edge\n[Channel]\nNum=0\n");
    Module().SetTunedFrequency(8800);
    TfrmRadio& radio = CreateShown();
    EXPECT_EQ(state.ChannelCount, 0);
    for (int row = 0; row < 12; ++row)
        EXPECT_TRUE(RowUntouched(row)) << "row " << row;
    EXPECT_TRUE(NameUntouched());
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 9640)"));
    ExpectTheRestOfTheFace(radio, QStringLiteral("96.40"));
}

TEST_F(RadioRestore, ThreeChannelsFillTheTopOfTheLeftColumn)
{
    WritePresets(ChannelSection(3));
    Shown(9640);
    EXPECT_EQ(state.ChannelCount, 3);
    // Channel 1 sits on 8850, shown as "88.50", in the top row of the left column.
    EXPECT_TRUE(RowShows(1, QStringLiteral("88.50")));
    EXPECT_TRUE(RowShows(2, QStringLiteral("89.50")));
    EXPECT_TRUE(RowShows(3, QStringLiteral("90.50")));
    // Rows 3 to 11 (channels 4 to 12) lie past the three loaded and keep the lit face.
    for (int row = 3; row < 12; ++row)
        EXPECT_TRUE(RowUntouched(row)) << "row " << row;
}

TEST_F(RadioRestore, TwentyChannelsAreAllLoadedAndPageOneShown)
{
    WritePresets(ChannelSection(20));
    Shown(9640);
    EXPECT_EQ(state.ChannelCount, 20);
    for (int channel = 1; channel <= 20; ++channel) {
        EXPECT_EQ(state.ChannelFreq[channel], 8750 + 100 * channel);
        EXPECT_EQ(state.ChannelFreqText[channel], FrequencyText(8750 + 100 * channel, QLatin1Char('.')));
    }
    // Channel 6 ends the left column at 9350, channel 7 starts the right one at 9450, and channel
    // 12 ends page one at 9950.
    EXPECT_TRUE(RowShows(6, QStringLiteral("93.50")));
    EXPECT_TRUE(RowShows(7, QStringLiteral("94.50")));
    EXPECT_TRUE(RowShows(12, QStringLiteral("99.50")));
}

TEST_F(RadioRestore, MissingChannelKeysReadAsTheBandsLowEdge)
{
    WritePresets("[Channel]\nNum=2\n1=9000\n");
    Shown(9640);
    // Key 2 is absent, so slot 2 falls back to 8750 and its row reads "87.50".
    EXPECT_EQ(state.ChannelFreq[2], 8750);
    EXPECT_TRUE(RowShows(2, QStringLiteral("87.50")));
}

TEST_F(RadioRestore, NoFileGivesNineChannelsAtTheLowEdge)
{
    Shown(9640);
    // Without a presets file the count becomes nine, slot 9 is at 8750, and the readout follows
    // the module's 9640.
    EXPECT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(state.ChannelFreq[9], 8750);
    EXPECT_TRUE(Readout(QStringLiteral("96.40")));
}

TEST_F(RadioRestore, NameComesFromTheFirstPageOnly)
{
    // 96.40 is channel 14 only: no name, though one is stored for it.
    QByteArray presets = "[LastOne]\nLastChannel=9640\n[Station]\n9640=City Radio\n[Channel]\nNum=14\n";
    // Slots 1 to 13 all hold 8800, so 9640 is on none of page one's twelve rows.
    for (int channel = 1; channel <= 13; ++channel)
        presets += QByteArray::number(channel) + "=8800\n";
    presets += "14=9640\n";
    WritePresets(presets);
    Shown(8800);
    EXPECT_TRUE(NameUntouched());
}

TEST_F(RadioRestore, NameOfAFirstPageChannelIsWritten)
{
    // Channel 2 is on page one and holds 9640, so "City Radio" is drawn into the name field.
    WritePresets("[LastOne]\nLastChannel=9640\n[Station]\n9640=City Radio\n[Channel]\nNum=2\n1=8800\n2=9640\n");
    Shown(8800);
    EXPECT_FALSE(NameUntouched());
}

TEST_F(RadioRestore, MissingLastChannelKeepsTheModulesFrequency)
{
    // With no "LastOne" section the module's 9120 stays tuned and the readout shows "91.20".
    WritePresets(ChannelSection(3));
    TfrmRadio& radio = Shown(9120);
    EXPECT_EQ(state.CurrentFrequency, 9120);
    ExpectTheRestOfTheFace(radio, QStringLiteral("91.20"));
}

class RadioRestoreMalformed : public RadioRestore, public testing::WithParamInterface<const char*> {};

// A damaged "LastChannel" counts as missing: the face comes up whole on
// the frequency the module reports.
TEST_P(RadioRestoreMalformed, LastChannelCountsAsMissing)
{
    // Whatever the value, the module's 9120 is sent back to it and the three channels still load.
    WritePresets("[LastOne]\nLastChannel=" + QByteArray(GetParam()) + "\n" + ChannelSection(3));
    Module().SetTunedFrequency(9120);
    TfrmRadio& radio = CreateShown();
    EXPECT_EQ(state.CurrentFrequency, 9120);
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 9120)"));
    EXPECT_TRUE(RowShows(3, QStringLiteral("90.50")));
    ExpectTheRestOfTheFace(radio, QStringLiteral("91.20"));
    // A damaged value puts up no message.
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, RadioRestoreMalformed,
                         testing::Values("Jazz", "96.40", "0x25A0", "", "9640abc", "99999999999"));

// name labels the case in listings, num is the raw "Num" text written, and count is the
// ChannelCount expected.
struct CountCase {
    const char* name;
    const char* num;
    int count;
};

// Cases print as their names in test listings.
void PrintTo(const CountCase& row, std::ostream* out)
{
    *out << row.name;
}

class RadioRestoreCount : public RadioRestore, public testing::WithParamInterface<CountCase> {};

TEST_P(RadioRestoreCount, HandEditedNumIsKeptInsideTheSlots)
{
    QByteArray presets = "[Channel]\nNum=" + QByteArray(GetParam().num) + "\n";
    // Seventy-five keys are always written, so a count held at sixty still finds every slot it
    // reads filled.
    for (int channel = 1; channel <= 75; ++channel)
        presets += QByteArray::number(channel) + "=9000\n";
    WritePresets(presets);
    TfrmRadio& radio = Shown(9640);
    EXPECT_EQ(state.ChannelCount, GetParam().count);
    // Slot 60 holds 9000 only when sixty channels load; with a count of zero it stays 0.
    EXPECT_EQ(state.ChannelFreq[60], GetParam().count == 60 ? 9000 : 0);
    ExpectTheRestOfTheFace(radio, QStringLiteral("96.40"));
}

INSTANTIATE_TEST_SUITE_P(Values, RadioRestoreCount,
                         testing::Values(CountCase{"Above60", "75", 60}, CountCase{"Negative", "-3", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioRestore, ClearChannelListBlanksEveryRow)
{
    WritePresets(ChannelSection(12));
    TfrmRadio& radio = Shown(9640);
    radio.ClearChannelList();
    for (int row = 0; row < 12; ++row) {
        const int k = row % 6;
        // Clearing puts index.bmp where each row's number is drawn and channel.bmp where its
        // frequency is, 17 pixels further right, on all twelve rows.
        EXPECT_TRUE(FaceShows(row < 6 ? 270 : 336, 73 + 15 * k, QStringLiteral("RES\\MainBtn\\index.bmp")));
        EXPECT_TRUE(FaceShows(row < 6 ? 287 : 353, 73 + 15 * k, QStringLiteral("RES\\MainBtn\\channel.bmp")));
    }
}

}
