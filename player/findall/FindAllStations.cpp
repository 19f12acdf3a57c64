/*
 * Drives a find-all pass for the radio face. Start queues Run, and Run holds the radio's scan hold
 * while a BandSearch goes over the band and the face shows each tuner reading. Afterwards Run
 * retunes to the station heard before and offers what was found. Offer turns the user's choice
 * into a new channel list and writes it, with broadcast names filling in only for stations the
 * preset file has no name for. m_search points at the search only while it runs, and Stop, Percent
 * and FoundCount read it.
 */
#include "FindAllStations.h"

#include "BandSearch.h"
#include "desktop/FaceAccessible.h"
#include "face/ChannelListWrite.h"
#include "face/Radio.h"
#include "FoundStationsDialog.h"
#include "PlatformError.h"
#include "presets/PresetFile.h"

#include <QApplication>

FindAllStations::FindAllStations(TfrmRadio& radio) : QObject(&radio), m_radio(radio) {}

FindAllStations::~FindAllStations() = default;

bool FindAllStations::Available() const
{
    return m_radio.State().RadioMode != 0 && !m_radio.Scanning() && !QApplication::activeModalWidget();
}

void FindAllStations::Start()
{
    // A second key press before the pass has begun starts no second pass.
    if (!Available() || m_starting)
        return;
    m_starting = true;
    // The call is queued so Run begins after the current event returns, and Run checks Available
    // again because things may have changed by then.
    QMetaObject::invokeMethod(this, &FindAllStations::Run, Qt::QueuedConnection);
}

void FindAllStations::Run()
{
    m_starting = false;
    if (!Available())
        return;
    RadioState& state = m_radio.State();
    const int listening = state.Radio.GetFrequency(0);
    BandSearch search(state.Radio, state.BandLow, state.BandHigh);
    search.SetFollower([this](int frequency) {
        m_radio.ShowScanPosition(frequency);
        AnnounceFindAllProgress(m_radio);
    });
    search.SetCut([this] { return m_radio.ScanCut(); });
    m_radio.EraseStationName();
    {
        TfrmRadio::ScanHold hold(m_radio);
        // The pointer to a stack object is cleared before the search goes out of scope.
        m_search = &search;
        search.Run();
        m_search = nullptr;
    }
    // The radio switched off or closing meanwhile: that is done now, and
    // nothing is offered.
    if (m_radio.CarryOutAfterScan())
        return;
    // The radio is put back on the frequency listened to before the pass, whether stations were
    // found or not.
    state.Radio.SetFrequency(0, listening);
    m_radio.ShowTunedFrequency();
    // A pass the user stopped with nothing found ends without a message.
    if (!search.Found().isEmpty())
        Offer(search.Found());
    else if (!search.Stopped())
        Tell(QStringLiteral("No stations were found on the band."), false);
}

void FindAllStations::Stop()
{
    if (m_search)
        m_search->Stop();
}

int FindAllStations::Percent() const
{
    return m_search ? m_search->Percent() : 0;
}

int FindAllStations::FoundCount() const
{
    return m_search ? static_cast<int>(m_search->Found().size()) : 0;
}

void FindAllStations::Offer(const QList<FoundStation>& found)
{
    RadioState& state = m_radio.State();
    QList<int> channels;
    // Channels are numbered from 1 in ChannelFreq, and at most MaxChannels are taken even if
    // ChannelCount is larger.
    for (int channel = 1; channel <= state.ChannelCount && channel <= RadioState::MaxChannels; ++channel)
        channels << state.ChannelFreq[channel];

    std::optional<FoundUse> use;
    if (m_choose) {
        use = m_choose(found, channels);
    } else {
        FoundStationsDialog dialog(found, channels, RadioState::MaxChannels, &m_radio);
        dialog.exec();
        use = dialog.Choice();
    }
    if (!use)
        return;

    const QList<int> list = ChannelsWithFound(channels, found, *use, RadioState::MaxChannels);
    // A name the user stored stays: the broadcast one only fills a gap.
    const PresetFile presets(state.PresetFilePath);
    QList<QPair<int, QString>> names;
    for (const FoundStation& station : found)
        if (!station.name.isEmpty() && list.contains(station.frequency) &&
            presets.ReadString(QStringLiteral("Station"), QString::number(station.frequency), QString()).isEmpty())
            names.append({station.frequency, station.name});
    // If writing fails, the message says so and the face is not told that the list changed.
    try {
        WriteChannelList(state, list, names);
    } catch (const PlatformError& error) {
        Tell(QString::fromStdString(error.what()) + QStringLiteral("\n\nThe channel list was not changed."), true);
        return;
    }
    m_radio.ChannelListReplaced();
    emit m_radio.FaceChanged();
}

void FindAllStations::Tell(const QString& text, bool problem) const
{
    if (UserMessages* messages = m_radio.Services().Messages)
        messages->Show({text, QString::fromLatin1(ApplicationTitle), problem ? MessageIcon::Warning : MessageIcon::Information});
}
