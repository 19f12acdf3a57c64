#include "Radio.h"

#include "FaceChangeNotice.h"
#include "ReceivedName.h"

#include <algorithm>

namespace {

// The meter's pictures: none, then one bar for each fifth of the signal.
int MeterBars(int signal)
{
    return std::clamp((signal + 19) / 20, 0, 5);
}

}

bool TfrmRadio::ModuleTellsReception() const
{
    return static_cast<bool>(m_state.Radio.GetSignal) || static_cast<bool>(m_state.Radio.GetStationText);
}

QString TfrmRadio::StereoLampPicture() const
{
    return m_stereoShown ? QStringLiteral("RES\\MainBtn\\bu_6.bmp") : QStringLiteral("RES\\MainBtn\\bu_6_mono.bmp");
}

void TfrmRadio::OpenNameField(bool storedName)
{
    m_nameFieldOpen = true;
    m_storedNameShown = storedName;
    m_receivedNameShown.clear();
}

void TfrmRadio::ShowReception()
{
    // A module that tells nothing of its reception keeps the face as the
    // skin draws it: its GetStereo was never asked before and need not mean
    // anything.
    if (m_state.RadioMode == 0 || !ModuleTellsReception())
        return;

    if (m_state.Radio.GetSignal) {
        const int bars = MeterBars(m_state.Radio.GetSignal());
        DrawFacePicture(SignalMeterAt.x(), SignalMeterAt.y(),
                        QStringLiteral("RES\\MainBtn\\signal_%1.bmp").arg(bars));
    }
    m_stereoShown = m_state.Radio.GetStereo() == 1;
    DrawFacePicture(293, 234, StereoLampPicture());

    // While a scan runs the field stays erased, and a stored name is never
    // covered.
    if (!m_nameFieldOpen || m_storedNameShown || Scanning())
        return;
    const QString name = ReceivedStationName(m_state.Radio);
    if (name == m_receivedNameShown)
        return;
    FaceChangeNotice notice(*this);
    DrawFacePicture(StationNameField.x(), StationNameField.y(), QStringLiteral("RES\\MainBtn\\name_mask.bmp"));
    if (!name.isEmpty())
        WriteStationName(name);
    m_receivedNameShown = name;
}
