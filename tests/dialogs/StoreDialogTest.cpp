/*
 * Drives the store dialog through the radio's store command and checks what it leaves behind: the
 * proposed channel and name, the preset file's [Channel] and [Station] sections, the RadioState
 * fields, the module's call log and the face pictures. Each test first sets up the file and the
 * tuned frequency. StoreCommand then registers checks that run while the dialog is shown and
 * triggers the command, so code after the command sees the dialog closed. The placement rules are
 * tested as plain functions of the opener's position and the screen size.
 */
#include "DialogFixture.h"
#include "dialogs/DialogPlacement.h"
#include "FileSizeLimit.h"
#include "PaintSpy.h"

#include "dialogs/UpDown.h"
#include "skin/SkinImage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::Not;

// Skin pictures for the buttons' normal and pressed looks; the look checks expect OK at 257, 75
// and Cancel at 257, 103 on the background canvas.
const QString OkNormal = QStringLiteral("RES\\Extend\\bu_ok.bmp");
const QString OkDown = QStringLiteral("RES\\Extend\\bu_ok_d.bmp");
const QString CancelNormal = QStringLiteral("RES\\Extend\\bu_cancel.bmp");

// Frequencies 10 kHz apart from 87.50: with nine of them, channel 3 gets 8770 and channel 9 gets
// 8830.
std::vector<int> Frequencies(int count)
{
    std::vector<int> frequencies;
    for (int k = 0; k < count; ++k)
        frequencies.push_back(8750 + 10 * k);
    return frequencies;
}

class StoreDialogTest : public DialogFixture {
protected:
    // Points are taken from the regions the dialog computes, so clicks follow wherever the skin
    // places the buttons.
    QPoint Ok() const { return Inside(store->StoreOkRegion); }
    QPoint CancelPoint() const { return Inside(store->StoreCancelRegion); }

    // The store control's release on the face.
    void StoreCommand(std::function<void()> inDialog)
    {
        WhenShown(store, std::move(inDialog));
        radio->StoreCommand();
    }
};

TEST_F(StoreDialogTest, ProposesTheNextFreeChannelAndWrapsAtBothEnds)
{
    CreateWithDialogs();
    // There are nine channels by default, so the proposal is the free channel 10 and the range is
    // 1 to 10.
    ASSERT_EQ(state.ChannelCount, 9);
    StoreCommand([this] {
        EXPECT_EQ(store->UDChannel->Min(), 1);
        EXPECT_EQ(store->UDChannel->Max(), 10);
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("10"));
        EXPECT_TRUE(store->edtChannel->isReadOnly());
        EXPECT_EQ(store->lblFreq->text(), QStringLiteral("87.50"));
        EXPECT_EQ(store->edtStation->maxLength(), 20);
        // Both buttons stand in their normal look before the pointer comes.
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 75, OkNormal, true));
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 103, CancelNormal, true));

        // Stepping up from the top wraps to 1, and stepping down from 1 wraps back to 10.
        store->UDChannel->StepUp();
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("1"));
        store->UDChannel->StepDown();
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("10"));
        store->UDChannel->StepDown();
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("9"));
        // The arrow keys step it as well, wherever the focus is.
        Key(store->edtStation, Qt::Key_Up);
        Key(store->edtStation, Qt::Key_Up);
        EXPECT_EQ(store->UDChannel->Position(), 1);
        // The channel cannot be typed.
        Type(store->edtChannel, QStringLiteral("5"));
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("1"));
        Click(store, CancelPoint());
    });
}

TEST_F(StoreDialogTest, OkOnTheNextFreeChannelAppendsIt)
{
    CreateWithDialogs();
    module->SetTunedFrequency(9630);
    // The log is cleared after creation so that only calls made by the store are checked.
    module->ClearLog();
    const QPoint origin = radio->pos();
    StoreCommand([this] {
        // The dialog stands where StoreDialogPlace puts it for the radio's current position.
        EXPECT_EQ(store->pos(), StoreDialogPlace(radio->pos(), PrimaryScreenSize()));
        Type(store->edtStation, QStringLiteral("City Radio"));
        Click(store, Ok());
    });

    EXPECT_FALSE(store->isVisible());
    // Only the new channel key and the count are written to the empty file, and the name is keyed
    // by the frequency, not by the channel.
    EXPECT_EQ(ReadPresets(), QByteArray("[Channel]\n10=9630\nNum=10\n[Station]\n9630=City Radio\n"));
    EXPECT_EQ(state.ChannelCount, 10);
    EXPECT_EQ(state.ChannelFreq[10], 9630);
    EXPECT_EQ(state.StoreResult, 1);
    EXPECT_EQ(state.StoredChannel, 10);
    EXPECT_EQ(state.SavedChannelCount, 10);
    EXPECT_EQ(state.SavedChannelFreq[10], 9630);
    // Appending a channel makes no SetFrequency call to the module; only an overwrite does, as the
    // next test shows.
    for (const std::string& call : ModuleLog())
        EXPECT_EQ(call.rfind("SetFrequency(", 0), std::string::npos) << call;
    // The main window shows the new channel in its list and the name.
    EXPECT_EQ(state.ChannelFreqText[10], QStringLiteral("96.30"));
    // With a name stored, the name mask is gone, and the picture at 156, 263 is bu_2_o.
    EXPECT_FALSE(FaceShows(127, 101, QStringLiteral("RES\\MainBtn\\name_mask.bmp")));
    EXPECT_TRUE(FaceShows(156, 263, QStringLiteral("RES\\MainBtn\\bu_2_o.bmp")));
    EXPECT_EQ(radio->pos(), origin);
}

TEST_F(StoreDialogTest, OkOnAnExistingChannelOverwritesItAndTellsTheModule)
{
    // Channel 3 holds 8770 and that frequency has a name, so the overwrite below can be traced.
    const QByteArray before = DialogFixture::ChannelSection(Frequencies(9)) + "[Station]\n8770=Old Name\n";
    WritePresets(before);
    CreateWithDialogs();
    module->SetTunedFrequency(10790);
    module->ClearLog();
    StoreCommand([this] {
        // Seven steps down from the proposed 10 reach channel 3.
        for (int step = 0; step < 7; ++step)
            store->UDChannel->StepDown();
        ASSERT_EQ(store->UDChannel->Position(), 3);
        Type(store->edtStation, QStringLiteral("Jazz"));
        // Return acts as OK.
        Key(store->edtStation, Qt::Key_Return);
    });

    QByteArray after = before;
    // Only channel 3's value changes, and the new name is appended after the existing [Station]
    // line. Num stays 9, and Old Name for 8770 remains.
    after.replace("3=8770", "3=10790");
    after += "10790=Jazz\n";
    EXPECT_EQ(ReadPresets(), after);
    EXPECT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(state.ChannelFreq[3], 10790);
    EXPECT_EQ(state.StoredChannel, 3);
    EXPECT_EQ(state.StoreResult, 1);
    // Overwriting tells the module the channel and its new frequency.
    EXPECT_THAT(ModuleLog(), Contains("SetFrequency(3, 10790)"));
}

TEST_F(StoreDialogTest, TheNameStartsWithTheBroadcastNameOfAnUnnamedFrequency)
{
    struct Case {
        int tuned;
        const char* broadcast;
        const char* proposed;
    };
    WritePresets(DialogFixture::ChannelSection(Frequencies(9)) + "[Station]\n8770=Old Name\n");
    CreateWithDialogs();
    // A trailing blank in the broadcast name is trimmed. A frequency that already has a stored
    // name (8770) gets an empty field rather than either name, and an empty broadcast name gives
    // an empty field.
    const Case cases[] = {{9630, "CITY FM ", "CITY FM"}, {8770, "CITY FM", ""}, {9630, "", ""}};
    for (const Case& c : cases) {
        module->SetTunedFrequency(c.tuned);
        module->SetReception(90, 1, c.broadcast);
        StoreCommand([&] {
            EXPECT_EQ(store->edtStation->text(), QString::fromLatin1(c.proposed)) << c.tuned << " " << c.broadcast;
            Click(store, CancelPoint());
        });
    }
}

TEST_F(StoreDialogTest, AStoredNameIsLookedUpInThePresetFileInUse)
{
    // An installed radio keeps its presets in the user's folder; a copy
    // beside the program that lacks the name must not make it look unnamed.
    WritePresets(DialogFixture::ChannelSection(Frequencies(9)));
    CreateWithDialogs();
    // The named copy goes into a temporary folder, and PresetFilePath is pointed at it after
    // creation. The lookup therefore follows the path in the state at command time.
    QTemporaryDir userFolder;
    ASSERT_TRUE(userFolder.isValid());
    QFile userFile(userFolder.filePath(QStringLiteral("Solvane.cfg")));
    ASSERT_TRUE(userFile.open(QIODevice::WriteOnly));
    userFile.write(DialogFixture::ChannelSection(Frequencies(9)) + "[Station]\n8770=Old Name\n");
    userFile.close();
    state.PresetFilePath = userFile.fileName();
    module->SetTunedFrequency(8770);
    module->SetReception(90, 1, "CITY FM");
    StoreCommand([&] {
        // An empty field means the name was found in the user's file, so CITY FM was not offered.
        EXPECT_EQ(store->edtStation->text(), QString());
        Click(store, CancelPoint());
    });
}

TEST_F(StoreDialogTest, AnEmptyNameErasesTheStoredOne)
{
    WritePresets(DialogFixture::ChannelSection(Frequencies(9)) + "[Station]\n9630=City Radio\n");
    CreateWithDialogs();
    module->SetTunedFrequency(9630);
    // 9630 already has a name, so the field opens empty and OK stores it empty.
    StoreCommand([this] { Click(store, Ok()); });

    // The key stays with an empty value rather than being removed, and the face shows the name
    // mask again.
    EXPECT_TRUE(ReadPresets().contains("\n9630=\n"));
    EXPECT_FALSE(ReadPresets().contains("City Radio"));
    EXPECT_TRUE(FaceShows(127, 101, QStringLiteral("RES\\MainBtn\\name_mask.bmp")));
}

// Every way of leaving without OK is a Cancel.
struct CancelWay {
    const char* name;
    // Each way receives the dialog and the Cancel point, which only the button way uses.
    std::function<void(TfrmStore*, QPoint cancel)> leave;
};

void PrintTo(const CancelWay& way, std::ostream* out)
{
    *out << way.name;
}

class StoreDialogCancelTest : public StoreDialogTest, public ::testing::WithParamInterface<CancelWay> {};

TEST_P(StoreDialogCancelTest, WritesNothingAndKeepsThePresets)
{
    const QByteArray before = DialogFixture::ChannelSection(Frequencies(9));
    WritePresets(before);
    CreateWithDialogs();
    // A marker value that a cancel must leave untouched.
    state.StoredChannel = 4;
    module->ClearLog();
    StoreCommand([this] {
        // A typed name that must not reach the file.
        Type(store->edtStation, QStringLiteral("Never"));
        GetParam().leave(store, CancelPoint());
    });

    EXPECT_FALSE(store->isVisible());
    EXPECT_EQ(ReadPresets(), before);
    EXPECT_EQ(state.StoreResult, 2);
    EXPECT_EQ(state.StoredChannel, 4);
    EXPECT_EQ(state.ChannelCount, 9);
    // The module gets no SetFrequency call for the proposed channel 10 either.
    EXPECT_THAT(ModuleLog(), Not(Contains("SetFrequency(10, 8750)")));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoreDialogCancelTest,
    ::testing::Values(CancelWay{"CancelButton", [](TfrmStore* d, QPoint at) { DialogFixture::Click(d, at); }},
                      CancelWay{"Escape", [](TfrmStore* d, QPoint) { DialogFixture::Key(d->edtStation, Qt::Key_Escape); }},
                      CancelWay{"WindowClose", [](TfrmStore* d, QPoint) { d->close(); }}),
    [](const ::testing::TestParamInfo<CancelWay>& info) { return std::string(info.param.name); });

TEST_F(StoreDialogTest, AReleaseOutsideBothButtonsOnlyRedrawsThem)
{
    CreateWithDialogs();
    StoreCommand([this] {
        // Pressing OK shows its down picture; releasing far from both buttons keeps the dialog
        // open and redraws both in their normal look.
        Press(store, Ok());
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 75, OkDown, true));
        Release(store, QPoint(20, 200));
        EXPECT_TRUE(store->isVisible());
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 75, OkNormal, true));
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 103, CancelNormal, true));
        // The press is not forgotten: hovering OK again shows it pressed.
        EXPECT_EQ(store->StoreOkPressed, 1);
        Move(store, Ok());
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 257, 75, OkDown, true));
        Click(store, CancelPoint());
    });
    // A cancel on a file that was never written leaves it empty.
    EXPECT_EQ(ReadPresets(), QByteArray());
    EXPECT_EQ(state.ChannelCount, 9);
}

TEST_F(StoreDialogTest, HoverOverOkUpdatesOnlyTheButtonOnce)
{
    CreateWithDialogs();
    StoreCommand([this] {
        // Settle separates the paints caused by the earlier move from those counted after the next
        // move.
        PaintSpy spy(store->imgBackground);
        Move(store, QPoint(20, 200));
        spy.Settle();
        Move(store, Ok());
        ASSERT_EQ(spy.Painted().size(), 1u);
        const QSize button = Picture(OkNormal).size();
        // The single paint lies inside the OK picture's rectangle at 257, 75, so only the button
        // was redrawn.
        EXPECT_TRUE(QRect(QPoint(257, 75), button).contains(spy.painted.front().boundingRect()));
        spy.Settle();
        // A move one pixel further along OK changes no look and must paint nothing.
        Move(store, Ok() + QPoint(1, 0));
        EXPECT_TRUE(spy.Painted().empty());
        Click(store, CancelPoint());
    });
}

TEST_F(StoreDialogTest, FillsTheLastSlotAndThenOpensNoMore)
{
    // 59 stored channels leave 60 as both the last free slot and the top of the range.
    WritePresets(DialogFixture::ChannelSection(Frequencies(59)));
    CreateWithDialogs();
    StoreCommand([this] {
        EXPECT_EQ(store->UDChannel->Position(), 60);
        EXPECT_EQ(store->UDChannel->Max(), 60);
        Click(store, Ok());
    });
    EXPECT_EQ(state.ChannelCount, 60);
    EXPECT_TRUE(ReadPresets().contains("\nNum=60\n"));
    EXPECT_EQ(Shows(store), 1);

    // The button is first drawn in its other picture, so the check below shows that the command
    // still redraws it while opening no dialog.
    radio->DrawFacePicture(156, 263, QStringLiteral("RES\\MainBtn\\bu_2.bmp"));
    const QByteArray full = ReadPresets();
    radio->StoreCommand();
    EXPECT_EQ(Shows(store), 1);
    EXPECT_EQ(ReadPresets(), full);
    EXPECT_TRUE(FaceShows(156, 263, QStringLiteral("RES\\MainBtn\\bu_2_o.bmp")));
    // A full list shows no message either.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StoreDialogTest, ARefusedWriteIsShownAndTheDialogStaysOpen)
{
    CreateWithDialogs();
    // A folder with the preset file's name makes the write fail.
    ASSERT_TRUE(QDir(AppDir()).mkpath(QStringLiteral("Solvane.cfg/inside")));
    StoreCommand([this] {
        Click(store, Ok());
        EXPECT_TRUE(store->isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        // The message names the full path, and the dialog stays open for another try.
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to write to ") + AppDir() + QStringLiteral("Solvane.cfg"));
        Click(store, CancelPoint());
    });
    EXPECT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(state.StoreResult, 2);
}

TEST_F(StoreDialogTest, AStoreTheDiskCannotHoldWholeChangesNothing)
{
    CreateWithDialogs();
    module->SetTunedFrequency(9630);
    const QByteArray before = ReadPresets();
    StoreCommand([this] {
        Type(store->edtStation, QStringLiteral("City Radio"));
        {
            // Room for the channel's key alone, not for the name with it.
            FileSizeLimit disk(30);
            Click(store, Ok());
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        Click(store, CancelPoint());
    });
    // Nothing partial remains: the file and the count are as they were before.
    EXPECT_EQ(ReadPresets(), before);
    EXPECT_EQ(state.ChannelCount, 9);
}

// The dialog opens below the main window's buttons and is pulled back
// onto the screen near its right and bottom edges.
struct Placement {
    const char* name;
    // The placement function under test, taking the opener's position and the screen size.
    QPoint (*place)(QPoint, QSize);
    QPoint opener;
    QSize screen;
    QPoint expected;
};

void PrintTo(const Placement& placement, std::ostream* out)
{
    *out << placement.name;
}

class DialogPlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(DialogPlacementTest, FollowsTheOpenerAndStaysOnScreen)
{
    const Placement& p = GetParam();
    EXPECT_EQ(p.place(p.opener, p.screen), p.expected);
}

// StoreDialogPlace adds 100, 330 to the opener when there is room, so 200, 100 gives 300, 430. An
// opener at y 298 still fits as 628, but one at 300 is pulled back to 548, and x stops at 724,
// reached exactly from 624. EditDialogPlace adds 0, 250, and EntryDialogPlace adds 350, 50.
INSTANTIATE_TEST_SUITE_P(
    Rules, DialogPlacementTest,
    ::testing::Values(
        Placement{"StoreRoomy", StoreDialogPlace, {200, 100}, {1024, 768}, {300, 430}},
        Placement{"StoreBottomEdge", StoreDialogPlace, {200, 300}, {1024, 768}, {300, 548}},
        Placement{"StoreJustEnoughBelow", StoreDialogPlace, {200, 298}, {1024, 768}, {300, 628}},
        Placement{"StoreRightEdge", StoreDialogPlace, {700, 100}, {1024, 768}, {724, 430}},
        Placement{"StoreJustEnoughRight", StoreDialogPlace, {624, 100}, {1024, 768}, {724, 430}},
        Placement{"EditRoomy", EditDialogPlace, {200, 100}, {1024, 768}, {200, 350}},
        Placement{"EditBottomEdge", EditDialogPlace, {200, 300}, {1024, 768}, {200, 468}},
        Placement{"EditRightEdge", EditDialogPlace, {700, 100}, {1024, 768}, {674, 350}},
        Placement{"EntryRoomy", EntryDialogPlace, {100, 100}, {1024, 768}, {450, 150}},
        Placement{"EntryBothEdges", EntryDialogPlace, {400, 500}, {1024, 768}, {674, 518}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

} // namespace

// The session may end while the dialog is open: the dialog is cancelled and
// the radio closes, so nothing keeps the program running.
TEST_F(StoreDialogTest, SessionEndCancelsTheOpenDialogAndClosesTheRadio)
{
    CreateWithDialogs();
    // Ending the session from inside the dialog hides it with a Cancel result and also hides the
    // radio.
    StoreCommand([this] { radio->QueryEndSession(); });
    EXPECT_FALSE(store->isVisible());
    EXPECT_EQ(state.StoreResult, 2);
    EXPECT_FALSE(radio->isVisible());
    // The file gains LastChannel= but no [Channel] section, so only the radio's own state was
    // written.
    EXPECT_TRUE(ReadPresets().contains("LastChannel="));
    EXPECT_EQ(ReadPresets().count("[Channel]"), 0) << "nothing was stored";
}
