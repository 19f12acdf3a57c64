/*
 * Places the Store and Edit dialogs against the window and the screen and shows them modally, then
 * redraws the channel list and station name when the shared state reports a change. Store redraws
 * when StoreResult is 1, Edit when PresetListChanged is nonzero. ChannelListReplaced clears that
 * flag after taking the frequency from the module.
 */
#include "Radio.h"

#include "dialogs/DialogPlacement.h"
#include "dialogs/Edit.h"
#include "dialogs/Store.h"

void TfrmRadio::StoreCommand()
{
    // The Store dialog opens only while fewer than 60 channels are stored, so a full list leaves
    // it shut.
    if (m_store && m_state.ChannelCount < RadioState::MaxChannels) {
        const QSize screen = PrimaryScreenSize();
        m_state.ScreenWidth = screen.width();
        m_state.ScreenHeight = screen.height();
        m_store->move(StoreDialogPlace(pos(), screen));
        m_store->ShowModal();
        if (m_state.StoreResult == 1) {
            ClearChannelList();
            DrawChannelPage(m_state.ChannelPage);
            EraseStationName();
            ShowStationName(m_state.ChannelFreq[m_state.StoredChannel]);
        }
    }
    DrawFacePicture(156, 263, QStringLiteral("RES\\MainBtn\\bu_2_o.bmp"));
}

void TfrmRadio::EditCommand()
{
    if (m_edit) {
        const QSize screen = PrimaryScreenSize();
        m_state.ScreenWidth = screen.width();
        m_state.ScreenHeight = screen.height();
        m_edit->move(EditDialogPlace(pos(), screen));
        m_edit->ShowModal();
    }
    // The list comes before the button's picture: a picture missing from
    // the skin must not leave the face showing the list before the Save.
    if (m_state.PresetListChanged != 0)
        ChannelListReplaced();
    DrawFacePicture(190, 255, QStringLiteral("RES\\MainBtn\\bu_3.bmp"));
}

void TfrmRadio::ChannelListReplaced()
{
    ClearChannelList();
    DrawChannelPage(m_state.ChannelPage);
    // The frequency is read back from the module rather than kept, so the name shown matches what
    // the module reports after the edit.
    m_state.CurrentFrequency = m_state.Radio.GetFrequency(0);
    EraseStationName();
    ShowStationName(m_state.CurrentFrequency);
    m_state.PresetListChanged = 0;
}
