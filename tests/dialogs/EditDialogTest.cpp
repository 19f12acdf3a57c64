/*
 * Exercises the station list editor as the main window opens it. Each case writes the preset file,
 * creates the window and its dialogs, and queues its steps with EditCommand so they run inside the
 * editor's modal loop. It then checks the state, the editor's canvas and the file once that loop
 * has ended. Clicks land on numbered regions of ListRegions: the commands at 0 to 4, the list rows
 * from 5 on, and paging at 15 and 16. Steps for the entry dialog are queued with EnterChannel
 * before the click or key that opens it, since that dialog runs a modal loop of its own.
 */
#include "DialogFixture.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/ListRows.h"
#include "face/FrequencyText.h"
#include "FileSizeLimit.h"
#include "PlatformError.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QDir>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

// Indexes into edit->ListRegions; slots 5 to 14 between the commands and the paging slots are the
// list rows reached through ClickRow, one for each row of a ten-row page.
enum Slot { Add = 0, EditButton = 1, Delete = 2, Save = 3, CancelButton = 4, PageDown = 15, PageUp = 16 };

// Presets 30 apart from 8800: Frequencies(4) is {8800, 8830, 8860, 8890}, so index 3 holds 8890.
std::vector<int> Frequencies(int count)
{
    std::vector<int> frequencies;
    for (int k = 0; k < count; ++k)
        frequencies.push_back(8800 + 30 * k);
    return frequencies;
}

// ChannelFreq counts from index 1, so the listed channels are elements 1 to ChannelCount; with
// ChannelCount 9 this copies indexes 1 to 9.
std::vector<int> Listed(const RadioState& state)
{
    return std::vector<int>(state.ChannelFreq.begin() + 1, state.ChannelFreq.begin() + 1 + state.ChannelCount);
}

class EditDialogTest : public DialogFixture {
protected:
    // The action must be queued before EditCommand, which returns only after the editor's modal
    // loop has ended.
    void EditCommand(std::function<void()> inEditor)
    {
        WhenShown(edit, std::move(inEditor));
        radio->EditCommand();
    }
    void ClickSlot(int slot) { Click(edit, Inside(edit->ListRegions[slot])); }
    // Row 1 is slot 5, right after the cancel button's slot 4.
    void ClickRow(int row) { ClickSlot(row + 4); }
    const QImage& Canvas() const { return edit->imgBackground->Canvas(); }
    bool ButtonShows(int x, int y, const char* picture) const
    {
        // Button pictures are compared keyed, so only their non-key pixels must stand on the
        // canvas.
        return CanvasShows(Canvas(), x, y, QStringLiteral("RES\\Extend\\") + QLatin1String(picture), true);
    }
    // The entry dialog, opened by the add or edit button, takes a
    // frequency typed from its first position and a name.
    void EnterChannel(const QString& typed, const QString& name)
    {
        // Runs when the add or edit command opens the entry dialog; Return in the frequency field
        // acts there as OK.
        WhenShown(entry, [this, typed, name] {
            entry->edtFreq->setCursorPosition(0);
            Type(entry->edtFreq, typed);
            entry->edtStation->setText(name);
            Key(entry->edtFreq, Qt::Key_Return);
        });
    }
};

TEST_F(EditDialogTest, NinePresetsFitOnePage)
{
    CreateWithDialogs();
    EditCommand([this] {
        EXPECT_EQ(edit->pos(), EditDialogPlace(radio->pos(), PrimaryScreenSize()));
        EXPECT_EQ(edit->ListFirstChannel, 1);
        EXPECT_EQ(edit->ListLastChannel, 9);
        EXPECT_EQ(edit->ListPageCount, 1);
        // The default nine presets fit page 1, so PageDown stays there; with nothing selected the
        // edit button shows its inactive "_n" picture.
        ClickSlot(PageDown);
        EXPECT_EQ(edit->ListPage, 1);
        EXPECT_TRUE(ButtonShows(295, 109, "bu_edit_n.bmp"));
        EXPECT_TRUE(ButtonShows(294, 80, "bu_add.bmp"));
        EXPECT_TRUE(ButtonShows(295, 164, "bu_save.bmp"));
        EXPECT_TRUE(ButtonShows(295, 192, "bu_cancel.bmp"));
        EXPECT_TRUE(ButtonShows(225, 245, "bu_up_n.bmp"));

        ClickRow(3);
        EXPECT_EQ(state.SelectedChannel, 3);
        // Selecting row 3 enables edit, but delete stays inactive while only nine presets are
        // listed.
        EXPECT_EQ(edit->EditEnabled, 1);
        EXPECT_EQ(edit->DeleteEnabled, 0);
        EXPECT_TRUE(ButtonShows(295, 109, "bu_edit.bmp"));
        EXPECT_TRUE(ButtonShows(295, 137, "bu_del_n.bmp"));
        ClickSlot(CancelButton);
    });
}

TEST_F(EditDialogTest, DeletingRenumbersTheChannelsAndSaveWritesThem)
{
    const std::vector<int> before = Frequencies(10);
    // The name is filed under 8890, the fourth preset, which deleting row 4 removes; the [Station]
    // line stays in the file after Save all the same.
    WritePresets(ChannelSection(before) + "[Station]\n8890=Kanal Vier\n");
    CreateWithDialogs();
    const QPoint origin = radio->pos();
    EditCommand([this, &before] {
        ClickRow(4);
        EXPECT_EQ(edit->DeleteEnabled, 1);
        ClickSlot(Delete);
        EXPECT_EQ(state.ChannelCount, 9);
        EXPECT_EQ(edit->EditEnabled, 0);
        EXPECT_EQ(edit->DeleteEnabled, 0);
        std::vector<int> expected = before;
        expected.erase(expected.begin() + 3);
        EXPECT_EQ(Listed(state), expected);

        // Nine presets remain: delete stays inactive, also after a new
        // selection.
        ClickRow(1);
        EXPECT_EQ(edit->DeleteEnabled, 0);
        ClickSlot(Delete);
        EXPECT_EQ(state.ChannelCount, 9);

        // PresetListChanged reads 1 right after Save and is back at 0 once EditCommand has
        // returned.
        ClickSlot(Save);
        EXPECT_FALSE(edit->isVisible());
        EXPECT_EQ(state.PresetListChanged, 1);
    });

    std::vector<int> expected = before;
    expected.erase(expected.begin() + 3);
    // The list drops index 3, 8890, so channel 4 in the file and the main window's fourth text
    // both become 8920, the former fifth preset.
    EXPECT_EQ(ReadPresets(), ChannelSection(expected) + "[Station]\n8890=Kanal Vier\n");
    EXPECT_EQ(state.SavedChannelCount, 9);
    EXPECT_EQ(state.PresetListChanged, 0);
    // The main window's list follows.
    EXPECT_EQ(state.ChannelFreqText[4], FrequencyText(expected[3]));
    EXPECT_TRUE(FaceShows(190, 255, QStringLiteral("RES\\MainBtn\\bu_3.bmp")));
    EXPECT_EQ(radio->pos(), origin);
}

TEST_F(EditDialogTest, PagesThroughTwentyFivePresets)
{
    WritePresets(ChannelSection(Frequencies(25)));
    CreateWithDialogs();
    EditCommand([this] {
        // With ten rows a page, two PageDowns reach page 3 with channels 21 to 25; a third changes
        // nothing on the last page.
        ClickSlot(PageDown);
        ClickSlot(PageDown);
        EXPECT_EQ(edit->ListPage, 3);
        EXPECT_EQ(edit->ListFirstChannel, 21);
        EXPECT_EQ(edit->ListLastChannel, 25);
        ClickSlot(PageDown);
        EXPECT_EQ(edit->ListPage, 3);

        // Redrawn first so the snapshot holds the list as drawn; the click on row 6, where no
        // channel 26 exists, must then leave every pixel alone.
        edit->RedrawList();
        const QImage beforeEmptyRow = Canvas();
        ClickRow(6);
        EXPECT_EQ(edit->EditEnabled, 0);
        EXPECT_EQ(Canvas(), beforeEmptyRow);

        // One PageUp returns to page 2, where row 3 is channel 13.
        ClickSlot(PageUp);
        ClickRow(3);
        EXPECT_EQ(state.SelectedChannel, 13);
        // The bar stands at (41, 97); the row's texts cover its left part.
        EXPECT_TRUE(CanvasShows(Canvas(), 41, 97, QStringLiteral("RES\\Extend\\bar_seleted.bmp"), false, 80));
        ClickSlot(PageUp);
        ClickSlot(PageUp);
        EXPECT_EQ(edit->ListPage, 1);
        ClickSlot(CancelButton);
    });
}

TEST_F(EditDialogTest, AddThenCancelDropsTheChannelButKeepsItsName)
{
    CreateWithDialogs();
    EditCommand([this] {
        EnterChannel(QStringLiteral("10100"), QStringLiteral("Neu"));
        // Add opens channel 10, which holds the typed 10100 once the entry dialog's OK has
        // returned.
        ClickSlot(Add);
        EXPECT_EQ(state.ChannelCount, 10);
        EXPECT_EQ(state.ChannelFreq[10], 10100);
        EXPECT_EQ(edit->ListLastChannel, 10);
        Key(edit, Qt::Key_Escape);
    });
    // Escape takes the added channel back, but the entry dialog's OK has already written the name.
    // The file therefore holds that [Station] line and no channel section.
    EXPECT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(state.PresetListChanged, 0);
    EXPECT_EQ(ReadPresets(), QByteArray("[Station]\n10100=Neu\n"));
}

TEST_F(EditDialogTest, SaveLeavesExactlyTheListedKeys)
{
    const std::vector<int> before = Frequencies(14);
    WritePresets(ChannelSection(before));
    CreateWithDialogs();
    EditCommand([this] {
        // Deleting row 1 twice removes the first two presets; Return then saves, and keys 13 and
        // 14 must not be left behind.
        ClickRow(1);
        ClickSlot(Delete);
        ClickRow(1);
        ClickSlot(Delete);
        ASSERT_EQ(state.ChannelCount, 12);
        Key(edit, Qt::Key_Return);
        EXPECT_FALSE(edit->isVisible());
    });
    EXPECT_EQ(ReadPresets(), ChannelSection(std::vector<int>(before.begin() + 2, before.end())));
}

TEST_F(EditDialogTest, InactiveButtonsDoNothing)
{
    CreateWithDialogs();
    EditCommand([this] {
        const QImage before = Canvas();
        // With nothing selected the edit button takes no press: it is not marked pressed, nothing
        // is redrawn, and its release opens no entry dialog.
        Press(edit, Inside(edit->ListRegions[EditButton]));
        EXPECT_EQ(edit->ListPressed[EditButton], 0);
        EXPECT_EQ(Canvas(), before);
        Release(edit, Inside(edit->ListRegions[EditButton]));
        EXPECT_EQ(Shows(entry), 0);

        ClickRow(2);
        // Row 2 is selected, but nine presets keep delete inactive.
        Press(edit, Inside(edit->ListRegions[Delete]));
        EXPECT_EQ(edit->ListPressed[Delete], 0);
        Release(edit, Inside(edit->ListRegions[Delete]));
        EXPECT_EQ(state.ChannelCount, 9);
        // The release elsewhere deselects.
        EXPECT_EQ(edit->EditEnabled, 0);
        ClickSlot(CancelButton);
    });
}

TEST_F(EditDialogTest, AClickOnAnEmptyRowClearsTheSelection)
{
    WritePresets(ChannelSection(Frequencies(25)));
    CreateWithDialogs();
    EditCommand([this] {
        ClickSlot(PageDown);
        ClickSlot(PageDown);
        // On page 3 row 2 is channel 22, which delete may remove; row 8 holds no channel.
        ClickRow(2);
        ASSERT_EQ(edit->DeleteEnabled, 1);
        ClickRow(8);
        EXPECT_EQ(state.SelectedChannel, 0);
        EXPECT_EQ(edit->EditEnabled, 0);
        EXPECT_EQ(edit->DeleteEnabled, 0);
        // Without a selection both commands do nothing: the count stays at 25 and the entry dialog
        // never opens.
        ClickSlot(Delete);
        ClickSlot(EditButton);
        EXPECT_EQ(state.ChannelCount, 25);
        EXPECT_EQ(Shows(entry), 0);
        ClickSlot(CancelButton);
    });
}

TEST_F(EditDialogTest, CancelClearsASelectionTheRestoredListNoLongerHolds)
{
    WritePresets(ChannelSection(Frequencies(10)));
    CreateWithDialogs();
    EditCommand([this] {
        // The add makes channel 11, the only row of page 2.
        EnterChannel(QStringLiteral("10500"), QString());
        ClickSlot(Add);
        ClickSlot(PageDown);
        ClickRow(1);
        ASSERT_EQ(state.SelectedChannel, 11);
        ASSERT_EQ(edit->DeleteEnabled, 1);
        // Cancel restores the ten committed presets, so the selection of channel 11 must not
        // survive into the next session.
        ClickSlot(CancelButton);
    });
    ASSERT_EQ(state.ChannelCount, 10);

    EditCommand([this] {
        EXPECT_EQ(edit->ListPage, 1);
        EXPECT_EQ(state.SelectedChannel, 0);
        EXPECT_TRUE(ButtonShows(295, 109, "bu_edit_n.bmp"));
        EXPECT_TRUE(ButtonShows(295, 137, "bu_del_n.bmp"));
        ClickSlot(Delete);
        ClickSlot(EditButton);
        EXPECT_EQ(state.ChannelCount, 10);
        // The single show is the add from the first session, so the edit click here opened
        // nothing.
        EXPECT_EQ(Shows(entry), 1);
        ClickSlot(CancelButton);
    });
    EXPECT_EQ(Listed(state), Frequencies(10));
}

TEST_F(EditDialogTest, TheKeyboardReachesEveryCommand)
{
    WritePresets(ChannelSection(Frequencies(12)));
    CreateWithDialogs();
    EditCommand([this] {
        // Down with no selection picks channel 1. Ten more reach 11 and turn to page 2, and Up
        // back to 10 returns to page 1.
        Key(edit, Qt::Key_Down);
        EXPECT_EQ(state.SelectedChannel, 1);
        for (int step = 0; step < 10; ++step)
            Key(edit, Qt::Key_Down);
        EXPECT_EQ(state.SelectedChannel, 11);
        EXPECT_EQ(edit->ListPage, 2);
        EXPECT_EQ(edit->DeleteEnabled, 1);
        Key(edit, Qt::Key_Up);
        EXPECT_EQ(state.SelectedChannel, 10);
        EXPECT_EQ(edit->ListPage, 1);

        // Delete removes channel 10 and clears the selection, leaving 11 presets.
        Key(edit, Qt::Key_Delete);
        EXPECT_EQ(state.ChannelCount, 11);
        EXPECT_EQ(state.SelectedChannel, 0);

        Key(edit, Qt::Key_PageDown);
        EXPECT_EQ(edit->ListPage, 2);
        Key(edit, Qt::Key_Up);
        EXPECT_EQ(state.SelectedChannel, 11);
        EnterChannel(QStringLiteral("10700"), QString());
        Key(edit, Qt::Key_F2);
        EXPECT_EQ(state.ChannelFreq[11], 10700);

        EnterChannel(QStringLiteral("10600"), QString());
        Key(edit, Qt::Key_Insert);
        EXPECT_EQ(state.ChannelCount, 12);
        EXPECT_EQ(state.ChannelFreq[12], 10600);
        Key(edit, Qt::Key_PageUp);
        EXPECT_EQ(edit->ListPage, 1);
        Key(edit, Qt::Key_Return);
    });
    // Frequencies(12) less index 9 (channel 10, deleted) leaves eleven. Index 10 is then channel
    // 11, which F2 changed to 10700, and the inserted 10600 becomes channel 12. Both entries wrote
    // an empty name.
    std::vector<int> expected = Frequencies(12);
    expected.erase(expected.begin() + 9);
    expected[10] = 10700;
    expected.push_back(10600);
    EXPECT_EQ(ReadPresets(), ChannelSection(expected) + "[Station]\n10700=\n10600=\n");
}

// Every way of leaving without Save is a Cancel.
struct LeaveWay {
    const char* name;
    std::function<void(TfrmEdit*)> leave;
};

void PrintTo(const LeaveWay& way, std::ostream* out)
{
    *out << way.name;
}

class EditDialogCancelTest : public EditDialogTest, public ::testing::WithParamInterface<LeaveWay> {};

TEST_P(EditDialogCancelTest, RestoresTheLastCommittedListAndWritesNothing)
{
    const QByteArray before = ChannelSection(Frequencies(12)) + "[Station]\n8800=Erste\n";
    WritePresets(before);
    CreateWithDialogs();
    const QImage faceBefore = Face().copy();
    EditCommand([this] {
        // Deleting row 2 leaves eleven presets, and page 2 is on show when the dialog is left, so
        // the checks below see both undone.
        ClickRow(2);
        ClickSlot(Delete);
        ClickSlot(PageDown);
        ASSERT_EQ(edit->ListPage, 2);
        GetParam().leave(edit);
        EXPECT_FALSE(edit->isVisible());
    });

    EXPECT_EQ(ReadPresets(), before);
    EXPECT_EQ(Listed(state), Frequencies(12));
    // Leaving without Save also puts the list back on page 1.
    EXPECT_EQ(edit->ListPage, 1);
    EXPECT_EQ(state.PresetListChanged, 0);
    // Nothing changes on the face but the edit button's picture.
    QImage expectedFace = faceBefore;
    // Only the edit button's picture at (190, 255) is drawn over the earlier face; every other
    // pixel must match.
    DrawOpaque(expectedFace, 190, 255, Picture(QStringLiteral("RES\\MainBtn\\bu_3.bmp")));
    EXPECT_EQ(Face(), expectedFace);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditDialogCancelTest,
    ::testing::Values(LeaveWay{"CancelButton", [](TfrmEdit* d) { DialogFixture::Click(d, DialogFixture::Inside(d->ListRegions[CancelButton])); }},
                      LeaveWay{"Escape", [](TfrmEdit* d) { DialogFixture::Key(d, Qt::Key_Escape); }},
                      LeaveWay{"WindowClose", [](TfrmEdit* d) { d->close(); }}),
    [](const ::testing::TestParamInfo<LeaveWay>& info) { return std::string(info.param.name); });

TEST_F(EditDialogTest, ARefusedSaveKeepsTheOldListWhole)
{
    WritePresets(ChannelSection(Frequencies(10)) + "[Station]\n8800=Erste\n");
    CreateWithDialogs();
    EditCommand([this] {
        EnterChannel(QStringLiteral("10500"), QStringLiteral("Neu"));
        ClickSlot(Add);
        ASSERT_EQ(state.ChannelCount, 11);

        // The add makes eleven presets, so the saved file would be longer than the current one.
        const QByteArray before = ReadPresets();
        {
            // Room for the file as it is, not for the longer list: a Save
            // that erased the section first would stop half-way.
            const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
            ClickSlot(Save);
        }
        EXPECT_TRUE(edit->isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Unable to write to ") + AppDir() + QStringLiteral("Solvane.cfg"));
        EXPECT_EQ(ReadPresets(), before);
        EXPECT_EQ(state.PresetListChanged, 0);
        // SavedChannelCount stays at the ten read from the file.
        EXPECT_EQ(state.SavedChannelCount, 10);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(AppDir()).entryList({QStringLiteral("Solvane*")}, QDir::Files).size(), 1);
        // Cancel then drops the added channel, and the file still begins with the ten-channel
        // section.
        ClickSlot(CancelButton);
    });
    EXPECT_EQ(Listed(state), Frequencies(10));
    EXPECT_TRUE(ReadPresets().startsWith(ChannelSection(Frequencies(10))));
}

// A background that goes missing from the skin before the editor's first
// show stops the drawing with the platform's error, not the snapshot: a
// Cancel still brings back the list as it was, and a later redraw does not
// take the snapshot again.
TEST_F(EditDialogTest, AMissingBackgroundAtTheFirstShowKeepsTheListForCancel)
{
    WritePresets(ChannelSection(Frequencies(12)));
    CreateWithDialogs();
    // panel_edit.bmp goes after the dialogs exist, so the first FormShow throws PlatformError.
    LoseSkinPicture(QStringLiteral("RES\\Extend\\panel_edit.bmp"));
    EXPECT_THROW(edit->FormShow(), PlatformError);
    // Changed after the failed show: if the redraw took the snapshot again, Escape would keep
    // 10500 as channel 12.
    state.ChannelFreq[12] = 10500;
    EXPECT_THROW(edit->RedrawList(), PlatformError);
    Key(edit, Qt::Key_Escape);
    EXPECT_EQ(Listed(state), Frequencies(12));
}

// The main window's list follows a Save even when the edit button's
// picture has gone missing from the skin: the picture is the last step.
TEST_F(EditDialogTest, TheMainListFollowsASaveWithoutTheEditButtonsPicture)
{
    WritePresets(ChannelSection(Frequencies(10)));
    CreateWithDialogs();
    // Save deletes channel 1, and EditCommand throws when it comes to the edit button's picture.
    // By then the flag is cleared and ChannelFreqText[1] shows 8830, the former second preset.
    LoseSkinPicture(QStringLiteral("RES\\MainBtn\\bu_3.bmp"));
    WhenShown(edit, [this] {
        ClickRow(1);
        ClickSlot(Delete);
        ClickSlot(Save);
    });
    EXPECT_THROW(radio->EditCommand(), PlatformError);
    EXPECT_EQ(state.PresetListChanged, 0);
    EXPECT_EQ(state.ChannelFreqText[1], FrequencyText(Frequencies(10)[1]));
}

// A long name is cut off at the end of the name column: the list's frame
// and the delete button beside row 5 stay as they are without a name.
TEST_F(EditDialogTest, ALongStationNameStaysInsideItsColumn)
{
    const QByteArray channels = ChannelSection(Frequencies(10));
    // Frequencies(10)[4] is 8920, channel 5, shown on row 5 under a name wider than its column.
    WritePresets(channels + "[Station]\n" + QByteArray::number(Frequencies(10)[4]) + "=WWWWWWWWWWWWWWWWWWWW\n");
    CreateWithDialogs();
    EditCommand([&] {
        const QRect field = ListNameField(5);
        // The strip right of the name field out to the canvas edge, as tall as the field.
        const QRect beside(field.right() + 1, field.top(), Canvas().width() - field.right() - 1, field.height());
        const QImage named = Canvas().copy(beside);
        const QImage nameField = Canvas().copy(field);
        // Redrawn from the file without the name: the strip beside the field must not change,
        // while the field loses the name's pixels.
        WritePresets(channels);
        edit->RedrawList();
        EXPECT_EQ(Canvas().copy(beside), named) << "the name reaches past its column";
        EXPECT_NE(Canvas().copy(field), nameField) << "the name is shown";
        ClickSlot(CancelButton);
    });
}

} // namespace
