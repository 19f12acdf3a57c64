/*
 * Draws and runs the station list editor on a skin picture. Buttons and rows are hit-tested
 * against regions cut from mask bitmaps, and their looks change by drawing the resting, hover
 * (_o), pressed (_d) or inactive (_n) bitmap over the background. Mouse down only marks a slot
 * pressed; mouse up selects a row or runs the slot through ButtonCommand, which screen readers
 * share. Every page or selection change redraws through RedrawList, whose first run takes the
 * snapshot Cancel restores. Save writes the whole Channel section at once, while Delete and Cancel
 * change only the list in memory.
 */
#include "Edit.h"

#include "DialogPlacement.h"
#include "Editsub.h"
#include "ListRows.h"
#include "PlatformError.h"
#include "presets/PresetFile.h"
#include "Regions.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// Indices into ListRegions and ListPressed. Row slots 5 to 14 stand for page rows 1 to 10, as slot
// - FirstRow + 1.
enum Slot {
    Add = 0,
    EditButton = 1,
    Delete = 2,
    SaveButton = 3,
    CancelButton = 4,
    FirstRow = 5,
    LastRow = 14,
    PageDown = 15,
    PageUp = 16,
};

// keyed chooses DrawKeyedPicture over DrawPicture for the hover and pressed looks.
struct ButtonLooks {
    int x;
    int y;
    const char* base;
    bool keyed;
};

// Where each button slot is drawn and the base name of its pictures.
ButtonLooks Looks(int slot)
{
    // The default covers PageUp. The callers pass only button slots, never row slots.
    switch (slot) {
    case Add: return {294, 80, "bu_add", true};
    case EditButton: return {295, 109, "bu_edit", true};
    case Delete: return {295, 137, "bu_del", true};
    case SaveButton: return {295, 164, "bu_save", true};
    case CancelButton: return {295, 192, "bu_cancel", true};
    case PageDown: return {256, 245, "bu_dn", false};
    default: return {225, 245, "bu_up", false};
    }
}

QString Extend(const char* base, const char* look)
{
    // Extend("bu_edit", "_n") gives "RES\\Extend\\bu_edit_n.bmp"; an empty look gives the resting
    // picture.
    return QStringLiteral("RES\\Extend\\") + QLatin1String(base) + QLatin1String(look) + QStringLiteral(".bmp");
}

constexpr int BarX = 41;
constexpr int NumberX = 46;
constexpr int FrequencyX = 76;

}

TfrmEdit::TfrmEdit(RadioState& state, UserMessages* messages, QWidget* parent)
    : SkinDialog(state, messages, parent, QSize(ClientWidth, ClientHeight))
{
    setWindowTitle(QStringLiteral("Edit Channel"));
    imgBackground->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { imgBackgroundMouseDown(b, x, y); };
    imgBackground->OnMouseMove = [this](int x, int y) { imgBackgroundMouseMove(x, y); };
    imgBackground->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { imgBackgroundMouseUp(b, x, y); };
    CheckPictures({"RES\\Extend\\panel_edit.bmp", "RES\\Extend\\bu_mask.bmp", "RES\\Extend\\bar_mask.bmp",
                   "RES\\Extend\\bu_dn_mask.bmp", "RES\\Extend\\bu_up_mask.bmp"});
    ListFirstChannel = 1;
    ListPage = 1;
}

void TfrmEdit::CreatePictures()
{
    LoadBackground(QStringLiteral("RES\\Extend\\panel_edit.bmp"));
    ShapeWindow();

    const QImage buttonMask = LoadSkinPicture(m_state.AppDir, QStringLiteral("RES\\Extend\\bu_mask.bmp"));
    // One mask serves all five text buttons, placed at each button's own corner.
    for (int slot = Add; slot <= CancelButton; ++slot)
        ListRegions[slot] = ControlRegion(buttonMask, Looks(slot).x, Looks(slot).y);
    const QImage barMask = LoadSkinPicture(m_state.AppDir, QStringLiteral("RES\\Extend\\bar_mask.bmp"));
    // One bar mask serves all ten rows. Slot 5 gets row 1's bar top, and slot 14 gets row 10's.
    for (int slot = FirstRow; slot <= LastRow; ++slot)
        ListRegions[slot] = ControlRegion(barMask, BarX, ListRowBarTop(slot - FirstRow + 1));
    ListRegions[PageDown] = ControlRegion(
        LoadSkinPicture(m_state.AppDir, QStringLiteral("RES\\Extend\\bu_dn_mask.bmp")), Looks(PageDown).x,
        Looks(PageDown).y);
    ListRegions[PageUp] = ControlRegion(LoadSkinPicture(m_state.AppDir, QStringLiteral("RES\\Extend\\bu_up_mask.bmp")),
                                        Looks(PageUp).x, Looks(PageUp).y);
}

void TfrmEdit::SetEntryDialog(TfrmEditSub* entry)
{
    m_entry = entry;
}

void TfrmEdit::FormShow()
{
    RedrawList();
}

void TfrmEdit::RedrawList()
{
    // The snapshot and the page come before any drawing: a picture missing
    // from the skin stops the drawing, and Cancel must still find the list
    // as it was when the editor first opened.
    if (ListFirstShow) {
        m_state.TakeChannelSnapshot();
        // On first show the page ends at the list's end or at a full page, whichever comes first.
        // ListFirstChannel keeps its value (1 from the constructor).
        ListLastChannel = std::min(m_state.ChannelCount, ListRowsPerPage);
        ListPageCount = ListPageCountFor(m_state.ChannelCount);
    } else {
        ListFirstChannel = ListChannelOfRow(ListPage, 1);
        // With ten rows a page and 23 channels, page 3 shows from ListChannelOfRow(3, 1) to
        // min(30, 23) = 23.
        ListLastChannel = std::min(ListPage * ListRowsPerPage, m_state.ChannelCount);
    }
    ListFirstShow = 0;

    LoadBackground(QStringLiteral("RES\\Extend\\panel_edit.bmp"));
    WriteText(182, 10, QStringLiteral("Edit Channel"), ArialFont(12, true), PaleCyan);
    const QFont headings = ArialFont(11);
    WriteText(70, 44, QStringLiteral("Frequency"), headings, Qt::black);
    WriteText(170, 44, QStringLiteral("Station Name"), headings, Qt::black);

    // Edit and delete show their _n look while no row is selected.
    DrawKeyedPicture(295, 109, Extend("bu_edit", EditEnabled ? "" : "_n"));
    DrawKeyedPicture(295, 137, Extend("bu_del", DeleteEnabled ? "" : "_n"));
    // The background holds none of the buttons that never change state
    // either: they are drawn in their normal look with the list.
    DrawNormalButtons();

    for (int channel = ListFirstChannel; channel <= ListLastChannel; ++channel)
        DrawListRow(channel);
    emit ListDrawn();
}

void TfrmEdit::DrawListRow(int channel)
{
    // The name is read from the preset file by frequency each time a row is drawn, so a stored
    // name shows without a reload.
    const PresetFile presets(m_state.PresetFilePath);
    const int y = ListRowTextTop(channel);
    const int frequency = m_state.ChannelFreq[channel];
    const QFont font = ArialFont(11);
    WriteText(NumberX, y, ListNumberText(channel), font, DarkBlue);
    WriteText(FrequencyX, y, ListFrequencyText(frequency), font, DarkBlue);
    const QRect nameField = ListNameField(channel);
    WriteText(nameField.x(), y, presets.ReadString(QStringLiteral("Station"), QString::number(frequency), QString()),
              font, DarkBlue, nameField);
}

bool TfrmEdit::SlotHit(int slot, int x, int y)
{
    return PtInRegion(&ListRegions[slot], x, y);
}

bool TfrmEdit::SelectionListed() const
{
    // Channel 0 means no selection, as ClearSelection sets it.
    return m_state.SelectedChannel >= 1 && m_state.SelectedChannel <= m_state.ChannelCount;
}

void TfrmEdit::imgBackgroundMouseMove(int x, int y)
{
    // Only the first slot under the pointer gets a hover look. A slot still marked pressed shows
    // its pressed look instead.
    for (int slot : {Add, EditButton, Delete, SaveButton, CancelButton, PageDown, PageUp}) {
        if (!SlotHit(slot, x, y))
            continue;
        // An inactive edit or delete button has no hover look.
        if ((slot == EditButton && !EditEnabled) || (slot == Delete && !DeleteEnabled))
            continue;
        const ButtonLooks looks = Looks(slot);
        const QString picture = Extend(looks.base, ListPressed[slot] ? "_d" : "_o");
        if (looks.keyed)
            DrawKeyedPicture(looks.x, looks.y, picture);
        else
            DrawPicture(looks.x, looks.y, picture);
        return;
    }
    // With no button under the pointer, every button is drawn back in its resting look, which
    // removes any hover look drawn earlier.
    if (EditEnabled)
        DrawKeyedPicture(295, 109, Extend("bu_edit", ""));
    if (DeleteEnabled)
        DrawKeyedPicture(295, 137, Extend("bu_del", ""));
    DrawNormalButtons();
}

void TfrmEdit::DrawNormalButtons()
{
    DrawKeyedPicture(294, 80, Extend("bu_add", ""));
    DrawKeyedPicture(295, 164, Extend("bu_save", ""));
    DrawKeyedPicture(295, 192, Extend("bu_cancel", ""));
    DrawKeyedPicture(256, 245, Extend("bu_dn", "_n"));
    DrawKeyedPicture(225, 245, Extend("bu_up", "_n"));
}

// Pressing only draws the pressed look and marks the slot; the command waits for the release.
void TfrmEdit::imgBackgroundMouseDown(Qt::MouseButton, int x, int y)
{
    for (int slot : {Add, EditButton, Delete, SaveButton, CancelButton, PageDown, PageUp}) {
        if (!SlotHit(slot, x, y))
            continue;
        if ((slot == EditButton && !EditEnabled) || (slot == Delete && !DeleteEnabled))
            continue;
        const ButtonLooks looks = Looks(slot);
        if (looks.keyed)
            DrawKeyedPicture(looks.x, looks.y, Extend(looks.base, "_d"));
        else
            DrawPicture(looks.x, looks.y, Extend(looks.base, "_d"));
        ListPressed[slot] = 1;
        return;
    }
}

void TfrmEdit::imgBackgroundMouseUp(Qt::MouseButton, int x, int y)
{
    // Rows are tested before buttons. A release on neither clears the selection at the end.
    for (int slot = FirstRow; slot <= LastRow; ++slot) {
        if (SlotHit(slot, x, y)) {
            SelectRow(slot - FirstRow + 1);
            return;
        }
    }
    for (int slot : {Add, EditButton, Delete, SaveButton, CancelButton, PageDown, PageUp}) {
        if (SlotHit(slot, x, y) && ButtonActive(slot)) {
            ButtonCommand(slot);
            return;
        }
    }
    ClearSelection();
    RedrawList();
}

bool TfrmEdit::ButtonActive(int slot) const
{
    // Edit and delete need both their flag and a selection still inside the list. Row slots and
    // unknown slots are never active.
    if (slot == EditButton)
        return EditEnabled && SelectionListed();
    if (slot == Delete)
        return DeleteEnabled && SelectionListed();
    return slot == Add || slot == SaveButton || slot == CancelButton || slot == PageDown || slot == PageUp;
}

void TfrmEdit::ButtonCommand(int slot)
{
    // Checked again here so that a screen reader cannot run an inactive button. The page commands
    // clear their pressed mark after paging, the others before acting.
    if (!ButtonActive(slot))
        return;
    switch (slot) {
    case Add:
        ListPressed[Add] = 0;
        AddChannel();
        break;
    case EditButton:
        ListPressed[EditButton] = 0;
        EditSelected();
        break;
    case Delete:
        ListPressed[Delete] = 0;
        DeleteSelected();
        break;
    case SaveButton:
        ListPressed[SaveButton] = 0;
        Save();
        break;
    case CancelButton:
        ListPressed[CancelButton] = 0;
        Cancel();
        break;
    case PageDown:
        NextPage();
        ListPressed[PageDown] = 0;
        break;
    default:
        PreviousPage();
        ListPressed[PageUp] = 0;
    }
}

void TfrmEdit::RowCommand(int row)
{
    // Rows outside 1 to ListRowsPerPage are ignored.
    if (row >= 1 && row <= ListRowsPerPage)
        SelectRow(row);
}

void TfrmEdit::AddChannel()
{
    // At MaxChannels no entry dialog opens, but the button and list are still redrawn and the
    // selection is cleared.
    if (m_state.ChannelCount < RadioState::MaxChannels)
        OpenEntryDialog(1);
    DrawKeyedPicture(294, 80, Extend("bu_add", ""));
    ClearSelection();
    RedrawList();
}

void TfrmEdit::EditSelected()
{
    OpenEntryDialog(2);
    // Mode 2 asks the entry dialog to change the selected channel, where Add passes 1.
    DrawKeyedPicture(295, 109, Extend("bu_edit", ""));
    ClearSelection();
    RedrawList();
}

void TfrmEdit::NextPage()
{
    // The page count is worked out again because adding or deleting may have changed it since the
    // last draw.
    ListPageCount = ListPageCountFor(m_state.ChannelCount);
    if (ListPage < ListPageCount) {
        ++ListPage;
        ClearSelection();
        RedrawList();
    }
}

void TfrmEdit::PreviousPage()
{
    if (ListPage > 1) {
        --ListPage;
        ClearSelection();
        RedrawList();
    }
}

void TfrmEdit::SelectChannel(int channel)
{
    // An out-of-range channel is ignored, so Down on the last channel or Up on the first leaves
    // the selection where it is.
    if (channel < 1 || channel > m_state.ChannelCount)
        return;
    // With ten rows a page, channel 23 lands on page (23 - 1) / 10 + 1 = 3.
    ListPage = (channel - 1) / ListRowsPerPage + 1;
    SelectRow(channel - ListChannelOfRow(ListPage, 0));
}

void TfrmEdit::keyPressEvent(QKeyEvent* event)
{
    // The keyboard reaches every command of the mouse: the arrows move the
    // selection (across pages), the page keys page, Insert adds, F2 edits
    // and Delete deletes the selected channel.
    const bool listed = SelectionListed() && EditEnabled;
    switch (event->key()) {
    case Qt::Key_Down:
        // Without a selection, Down selects the first row of the page shown and Up selects the
        // last channel shown.
        SelectChannel(listed ? m_state.SelectedChannel + 1 : ListChannelOfRow(ListPage, 1));
        break;
    case Qt::Key_Up:
        SelectChannel(listed ? m_state.SelectedChannel - 1 : std::min(ListLastChannel, m_state.ChannelCount));
        break;
    case Qt::Key_PageDown:
        NextPage();
        break;
    case Qt::Key_PageUp:
        PreviousPage();
        break;
    case Qt::Key_Insert:
        AddChannel();
        break;
    case Qt::Key_F2:
        if (listed)
            EditSelected();
        break;
    case Qt::Key_Delete:
        if (DeleteEnabled && SelectionListed())
            DeleteSelected();
        break;
    default:
        SkinDialog::keyPressEvent(event);
    }
}

void TfrmEdit::SelectRow(int row)
{
    const int channel = ListChannelOfRow(ListPage, row);
    // A row past the list's end holds no channel.
    if (channel > m_state.ChannelCount) {
        // An empty row: nothing is selected any more, so edit and delete
        // cannot act on a channel outside the list.
        ClearSelection();
        RedrawList();
        return;
    }
    m_state.SelectedChannel = channel;
    EditEnabled = 1;
    // Delete becomes possible only above nine channels, matching the floor DeleteSelected keeps.
    if (m_state.ChannelCount > 9)
        DeleteEnabled = 1;
    RedrawList();
    // The selection bar covers the row, so the row's text is drawn again on top of it.
    DrawPicture(BarX, ListRowBarTop(row), QStringLiteral("RES\\Extend\\bar_seleted.bmp"));
    DrawListRow(channel);
}

void TfrmEdit::ClearSelection()
{
    m_state.SelectedChannel = 0;
    EditEnabled = 0;
    DeleteEnabled = 0;
}

void TfrmEdit::OpenEntryDialog(int mode)
{
    // Without an entry dialog set, Add and Edit only redraw.
    if (!m_entry)
        return;
    // The screen size is read now and stored in the state along with the mode for the entry
    // dialog.
    const QSize screen = PrimaryScreenSize();
    m_state.ScreenWidth = screen.width();
    m_state.ScreenHeight = screen.height();
    m_state.EntryMode = mode;
    m_entry->move(EntryDialogPlace(pos(), screen));
    m_entry->ShowModal();
}

void TfrmEdit::DeleteSelected()
{
    // The list never drops below 9 presets through the editor.
    if (m_state.ChannelCount <= 9)
        return;
    // Deleting channel 4 of 12 copies channels 5 to 12 into 4 to 11 and leaves 11 channels. Names
    // stay stored by frequency, so they are not touched.
    for (int j = m_state.SelectedChannel; j < m_state.ChannelCount; ++j)
        m_state.ChannelFreq[j] = m_state.ChannelFreq[j + 1];
    --m_state.ChannelCount;
    ClearSelection();
    RedrawList();
}

void TfrmEdit::Save()
{
    PresetFile::Entries channels;
    // The section is written as Num with the count, then one key per channel from 1 to
    // ChannelCount holding its frequency.
    channels.append({QStringLiteral("Num"), QString::number(m_state.ChannelCount)});
    for (int k = 1; k <= m_state.ChannelCount; ++k)
        channels.append({QString::number(k), QString::number(m_state.ChannelFreq[k])});
    try {
        // One replace of the whole file: a refused or interrupted Save
        // leaves the old list whole.
        PresetFile(m_state.PresetFilePath).ReplaceSection(QStringLiteral("Channel"), channels);
    } catch (const PlatformError& error) {
        // On failure the editor stays open with the edited list still in memory, so the user can
        // try again or cancel.
        ShowError(error);
        return;
    }
    // The snapshot now matches the saved list, so a later Cancel returns to it.
    m_state.PresetListChanged = 1;
    m_state.TakeChannelSnapshot();
    Close();
}

void TfrmEdit::OkKey()
{
    // Enter saves, as the Save button does.
    Save();
}

void TfrmEdit::Cancel()
{
    ListPage = 1;
    // Count and frequencies come back from the snapshot. The preset file is not written.
    m_state.ChannelCount = m_state.SavedChannelCount;
    for (int m = 1; m <= m_state.ChannelCount; ++m)
        m_state.ChannelFreq[m] = m_state.SavedChannelFreq[m];
    // The restored list may be shorter than a selection made in it.
    ClearSelection();
    Close();
}
