/*
 * Exercises the entry dialog for a frequency and a station name. Most cases open it straight
 * through ShowModal, with EntryMode and SelectedChannel set as the editor sets them: mode 1 adds a
 * channel after the last one, and mode 2 edits the selected one. The steps are queued with
 * WhenShown and run in the dialog's modal loop. The checks cover the fields, the band limits, what
 * OK writes to the file, how each way of cancelling takes an added channel back, and what a
 * missing skin picture or an unwritable file does. One case opens the dialog from the editor
 * instead.
 */
#include "DialogFixture.h"
#include "dialogs/DialogPlacement.h"

#include "PlatformError.h"
#include "skin/SkinImage.h"

#include <QDir>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

// Presets 30 apart from 8800: Frequencies(9) ends at 9040 and has 9010 at index 7.
std::vector<int> Frequencies(int count)
{
    std::vector<int> frequencies;
    for (int k = 0; k < count; ++k)
        frequencies.push_back(8800 + 30 * k);
    return frequencies;
}

class EntryDialogTest : public DialogFixture {
protected:
    // Opens the entry dialog as the editor does, without the editor.
    void OpenEntry(int mode, int selected, std::function<void()> inDialog)
    {
        // Set before the show: an add already counts its channel while the dialog is shown.
        state.EntryMode = mode;
        state.SelectedChannel = selected;
        WhenShown(entry, std::move(inDialog));
        entry->ShowModal();
    }
    // Types into the frequency field from a digit position on (0 to 4).
    void TypeFrequency(int position, const QString& digits)
    {
        // The field reads "___.__", so digit positions 0 to 2 are text positions 0 to 2, while
        // decimals 3 and 4 sit past the point at 4 and 5.
        entry->edtFreq->setCursorPosition(position < 3 ? position : position + 1);
        Type(entry->edtFreq, digits);
    }
    void ClickOk() { Click(entry, Inside(entry->EntryOkRegion)); }
    void ClickCancel() { Click(entry, Inside(entry->EntryCancelRegion)); }
};

TEST_F(EntryDialogTest, AddOpensTheChannelAfterTheLastOne)
{
    CreateWithDialogs();
    OpenEntry(1, 0, [this] {
        // The add has already made channel 10 while the dialog shows, before any OK.
        EXPECT_EQ(state.ChannelCount, 10);
        EXPECT_EQ(entry->edtFreq->displayText(), QStringLiteral("___.__"));
        EXPECT_EQ(entry->edtStation->text(), QString());
        EXPECT_EQ(entry->edtStation->maxLength(), 20);
        EXPECT_EQ(entry->focusWidget(), entry->edtFreq);
        EXPECT_TRUE(CanvasShows(entry->imgBackground->Canvas(), 257, 75, QStringLiteral("RES\\Extend\\bu_ok.bmp"), true));
        // From position 1 the first digit stays blank, so " 8750" stands for 87.50 MHz.
        TypeFrequency(1, QStringLiteral("8750"));
        EXPECT_EQ(entry->FrequencyValue(), QStringLiteral(" 8750"));
        Key(entry->edtFreq, Qt::Key_Tab);
        ASSERT_EQ(entry->focusWidget(), entry->edtStation);
        Type(entry->edtStation, QStringLiteral("Radio Alba"));
        ClickOk();
    });
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(state.ChannelCount, 10);
    EXPECT_EQ(state.ChannelFreq[10], 8750);
    // OK writes only the name under its frequency; the channel list itself is saved by the
    // editor's Save.
    EXPECT_EQ(ReadPresets(), QByteArray("[Station]\n8750=Radio Alba\n"));
}

// Every way of leaving without OK is a Cancel, which takes the added
// channel back.
struct LeaveWay {
    const char* name;
    std::function<void(TfrmEditSub*)> leave;
};

void PrintTo(const LeaveWay& way, std::ostream* out)
{
    *out << way.name;
}

class EntryDialogCancelTest : public EntryDialogTest, public ::testing::WithParamInterface<LeaveWay> {};

TEST_P(EntryDialogCancelTest, TakesTheAddedChannelBackAndWritesNothing)
{
    CreateWithDialogs();
    OpenEntry(1, 0, [this] {
        TypeFrequency(0, QStringLiteral("10100"));
        GetParam().leave(entry);
        EXPECT_FALSE(entry->isVisible());
    });
    // Each way takes the add back to nine channels and leaves the file empty.
    EXPECT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(ReadPresets(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EntryDialogCancelTest,
    ::testing::Values(
        LeaveWay{"CancelButton", [](TfrmEditSub* d) { DialogFixture::Click(d, DialogFixture::Inside(d->EntryCancelRegion)); }},
        LeaveWay{"Escape", [](TfrmEditSub* d) { DialogFixture::Key(d->edtFreq, Qt::Key_Escape); }},
        LeaveWay{"WindowClose", [](TfrmEditSub* d) { d->close(); }}),
    [](const ::testing::TestParamInfo<LeaveWay>& info) { return std::string(info.param.name); });

TEST_F(EntryDialogTest, EditShowsTheChannelAndStoresTheNameUnderTheNewFrequency)
{
    std::vector<int> presets = Frequencies(9);
    // Channel 3 is index 2, set to 8750 so that it carries the stored name.
    presets[2] = 8750;
    const QByteArray before = ChannelSection(presets) + "[Station]\n8750=Klassik\n";
    WritePresets(before);
    CreateWithDialogs();
    OpenEntry(2, 3, [this] {
        // 87.50 with a blank hundreds digit shows as "_87.50".
        EXPECT_EQ(entry->edtFreq->displayText(), QStringLiteral("_87.50"));
        EXPECT_EQ(entry->FrequencyValue(), QStringLiteral(" 8750"));
        EXPECT_EQ(entry->edtStation->text(), QStringLiteral("Klassik"));
        // The whole frequency is selected: typing replaces it.
        EXPECT_EQ(entry->edtFreq->selectionStart(), 0);
        Type(entry->edtFreq, QStringLiteral("10790"));
        Key(entry->edtFreq, Qt::Key_Return);
    });
    EXPECT_EQ(state.ChannelFreq[3], 10790);
    EXPECT_EQ(state.ChannelCount, 9);
    // The old name line stays, and the name is added under 10790.
    EXPECT_EQ(ReadPresets(), before + "10790=Klassik\n");
}

// With the band 87.50 to 108.00 MHz, both edges are taken; whatever lies
// outside, an empty or partly filled field included, is refused with the
// field selected for correction.
struct Entry {
    const char* name;
    // The digit position typing starts from, as TypeFrequency takes it.
    int position;
    const char* typed;
    // The frequency in hundredths of a MHz that OK takes, or 0 where OK must refuse.
    int accepted;
};

void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.name;
}

class EntryBandTest : public EntryDialogTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(EntryBandTest, TakesOnlyFrequenciesInsideTheBand)
{
    CreateWithDialogs();
    const Entry& row = GetParam();
    OpenEntry(1, 0, [this, &row] {
        TypeFrequency(row.position, QString::fromLatin1(row.typed));
        ClickOk();
        if (row.accepted == 0) {
            EXPECT_TRUE(entry->isVisible());
            EXPECT_EQ(entry->focusWidget(), entry->edtFreq);
            EXPECT_EQ(entry->edtFreq->selectionStart(), 0);
            // Six characters, three digits, the point and two decimals: the whole field is
            // selected for retyping.
            EXPECT_EQ(entry->edtFreq->selectionLength(), 6);
            EXPECT_EQ(ReadPresets(), QByteArray());
            ClickCancel();
        }
    });
    EXPECT_FALSE(entry->isVisible());
    if (row.accepted != 0) {
        EXPECT_EQ(state.ChannelCount, 10);
        EXPECT_EQ(state.ChannelFreq[10], row.accepted);
    } else {
        EXPECT_EQ(state.ChannelCount, 9);
    }
}

// LowEdge typed from position 1 reads " 8750", exactly the lower edge, while BelowLowEdge's 8749
// is one hundredth below it; HighEdge and AboveHighEdge bracket 10800 the same way.
INSTANTIATE_TEST_SUITE_P(Band, EntryBandTest,
                         ::testing::Values(Entry{"LowEdge", 1, "8750", 8750},
                                           Entry{"HighEdge", 0, "10800", 10800},
                                           Entry{"LeadingZero", 0, "09630", 9630},
                                           Entry{"BelowLowEdge", 1, "8749", 0},
                                           Entry{"AboveHighEdge", 0, "10801", 0},
                                           Entry{"Empty", 0, "", 0},
                                           Entry{"OnlyTwoDigits", 0, "87", 0},
                                           Entry{"TypedPoint", 0, "88.1", 8810},
                                           Entry{"TypedComma", 0, "87,5", 8750},
                                           Entry{"TypedPointAndBothDecimals", 0, "87.50", 8750},
                                           Entry{"ThreeDigitsThenPoint", 0, "101.25", 10125},
                                           Entry{"PointAfterOneDigit", 0, "8.75", 0},
                                           Entry{"PointFirst", 0, ".50", 0}),
                         [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

TEST_F(EntryDialogTest, EachShowStartsFromAFreshBackground)
{
    // 9010 is channel 8 (index 7), which the editing show below opens with its name.
    WritePresets(ChannelSection(Frequencies(9)) + "[Station]\n9010=Nordwelle Kult\n");
    CreateWithDialogs();
    OpenEntry(2, 8, [this] { ClickCancel(); });
    QImage afterEdit;
    OpenEntry(1, 0, [this, &afterEdit] {
        afterEdit = entry->imgBackground->Canvas().copy();
        ClickCancel();
    });

    // A dialog never shown before, parented to the editor, gives the canvas of a first add show.
    TfrmEditSub fresh(state, &messages, edit);
    state.EntryMode = 1;
    QImage firstShow;
    WhenShown(&fresh, [&fresh, &firstShow] {
        firstShow = fresh.imgBackground->Canvas().copy();
        DialogFixture::Click(&fresh, DialogFixture::Inside(fresh.EntryCancelRegion));
    });
    fresh.ShowModal();
    // Equal pictures mean that nothing drawn for the named channel stayed on the background.
    EXPECT_EQ(firstShow, afterEdit);
}

TEST_F(EntryDialogTest, ARefusedWriteKeepsTheChannelAndTheDialogOpen)
{
    CreateWithDialogs();
    // Solvane.cfg made a directory, so writing the file must fail.
    ASSERT_TRUE(QDir(AppDir()).mkpath(QStringLiteral("Solvane.cfg/inside")));
    OpenEntry(2, 4, [this] {
        // Edit mode selects the whole frequency, so typing replaces channel 4's 8750.
        Type(entry->edtFreq, QStringLiteral("10100"));
        ClickOk();
        EXPECT_TRUE(entry->isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Unable to write to ") + AppDir() + QStringLiteral("Solvane.cfg"));
        EXPECT_EQ(state.ChannelFreq[4], 8750);
        ClickCancel();
    });
    EXPECT_EQ(state.ChannelFreq[4], 8750);
    EXPECT_EQ(state.ChannelCount, 9);
}

TEST_F(EntryDialogTest, TheEditorPlacesItAndOpensItForTheSelectedChannel)
{
    CreateWithDialogs();
    WhenShown(edit, [this] {
        // Slot 4 + 5 is row 5, channel 5; slot 1 below is the edit button.
        Click(edit, Inside(edit->ListRegions[4 + 5]));
        WhenShown(entry, [this] {
            EXPECT_EQ(state.EntryMode, 2);
            EXPECT_EQ(entry->pos(), EntryDialogPlace(edit->pos(), PrimaryScreenSize()));
            EXPECT_EQ(entry->FrequencyValue(), QStringLiteral(" 8750"));
            TypeFrequency(0, QStringLiteral("09000"));
            ClickOk();
        });
        Click(edit, Inside(edit->ListRegions[1]));
        EXPECT_EQ(state.ChannelFreq[5], 9000);
        Key(edit, Qt::Key_Escape);
    });
    radio->EditCommand();
    // The editor's Escape undoes the entry's 9000.
    EXPECT_EQ(state.ChannelFreq[5], 8750);
}

// A picture that goes missing from the skin while the program runs stops
// the handler that draws it with the platform's error; the list must stay in
// step with the dialog all the same.
TEST_F(EntryDialogTest, AMissingBackgroundAtShowStillOpensTheAddedChannel)
{
    WritePresets(ChannelSection(Frequencies(9)));
    CreateWithDialogs();
    LoseSkinPicture(QStringLiteral("RES\\Extend\\panel_bg.bmp"));
    state.EntryMode = 1;
    // FormShow throws on the missing background, yet the add has already opened channel 10.
    EXPECT_THROW(entry->FormShow(), PlatformError);
    EXPECT_EQ(state.ChannelCount, 10);

    // OK fills the channel the add opened, not the last listed one.
    TypeFrequency(1, QStringLiteral("8750"));
    // No modal loop runs here, so Return goes to the dialog directly.
    Key(entry, Qt::Key_Return);
    EXPECT_EQ(state.ChannelCount, 10);
    // Channel 9 keeps 9040, Frequencies(9)[8].
    EXPECT_EQ(state.ChannelFreq[9], Frequencies(9)[8]);
    EXPECT_EQ(state.ChannelFreq[10], 8750);
}

struct LostButton {
    const char* name;
    const char* picture;
    bool ok;
};

void PrintTo(const LostButton& button, std::ostream* out)
{
    *out << button.name;
}

class EntryLostButtonTest : public EntryDialogTest, public ::testing::WithParamInterface<LostButton> {};

TEST_P(EntryLostButtonTest, TheButtonStillActsWithoutItsPicture)
{
    CreateWithDialogs();
    OpenEntry(1, 0, [this] {
        TypeFrequency(0, QStringLiteral("10100"));
        // The picture goes after the frequency is typed, so only the button's redraw on release
        // can fail.
        LoseSkinPicture(QString::fromLatin1(GetParam().picture));
        const QPoint at = Inside(GetParam().ok ? entry->EntryOkRegion : entry->EntryCancelRegion);
        // The release handler is called directly and throws for the missing picture, yet the
        // dialog must close, with OK or Cancel having acted.
        EXPECT_THROW(entry->imgBackgroundMouseUp(Qt::LeftButton, at.x(), at.y()), PlatformError);
        EXPECT_FALSE(entry->isVisible());
        // A case that fails must not leave the modal dialog open.
        if (entry->isVisible())
            entry->done(QDialog::Rejected);
    });
    if (GetParam().ok) {
        EXPECT_EQ(state.ChannelCount, 10);
        EXPECT_EQ(state.ChannelFreq[10], 10100);
    } else {
        EXPECT_EQ(state.ChannelCount, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, EntryLostButtonTest,
                         ::testing::Values(LostButton{"Ok", "RES\\Extend\\bu_ok.bmp", true},
                                           LostButton{"Cancel", "RES\\Extend\\bu_cancel.bmp", false}),
                         [](const ::testing::TestParamInfo<LostButton>& info) { return std::string(info.param.name); });

// The field limits what the user types, not what the file holds: a longer
// name written by hand survives an edit that leaves it alone.
TEST_F(EntryDialogTest, ALongerStoredNameIsKeptWhole)
{
    std::vector<int> presets = Frequencies(9);
    presets[2] = 8750;
    const QByteArray before = ChannelSection(presets) + "[Station]\n8750=Radio Klassik und Jazz am Abend\n";
    WritePresets(before);
    CreateWithDialogs();
    OpenEntry(2, 3, [this] {
        // The stored name is longer than the 20-character limit, and the field shows it whole.
        EXPECT_EQ(entry->edtStation->text(), QStringLiteral("Radio Klassik und Jazz am Abend"));
        Key(entry, Qt::Key_Return);
    });
    // Return leaves the file unchanged byte for byte, long name included.
    EXPECT_EQ(ReadPresets(), before);
    // The next entry is held to 20 characters again.
    OpenEntry(1, 0, [this] {
        EXPECT_EQ(entry->edtStation->maxLength(), 20);
        Key(entry, Qt::Key_Escape);
    });
}

} // namespace
