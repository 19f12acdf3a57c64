/*
 * Records the tuned station through the radio module's recording entry points. Start checks that
 * the module can record, names the file after the station and the time, and asks the module to
 * start. A one-second timer then polls the module for the length and for the end. Stop, a retune
 * to another frequency, or the module ending on its own all go through Ended, which stops the
 * timer and takes the mark down. An end that comes with a message is told to the user.
 */
#include "RadioRecording.h"

#include "ClockMark.h"
#include "face/FrequencyText.h"
#include "face/Radio.h"
#include "face/ReceivedName.h"
#include "presets/PresetFile.h"
#include "session/UserMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

constexpr int PollMs = 1000;
constexpr int MessageSize = 128;
// Far below any system's limit of a name, with room for the date and a
// counter.
constexpr int LongestStation = 64;

}

RadioRecording::RadioRecording(TfrmRadio& radio)
    : QObject(&radio), m_radio(radio), m_timer(new QTimer(this)),
      m_mark(new ClockMark(radio, QStringLiteral("record"), QPoint(352, 221), QStringLiteral("Recording"), [this] {
          return QStringLiteral("Recording: %1 (%2)").arg(Elapsed(), QFileInfo(m_path).fileName());
      }))
{
    m_timer->setInterval(PollMs);
    connect(m_timer, &QTimer::timeout, this, &RadioRecording::Poll);
}

bool RadioRecording::CanStart() const
{
    const RadioEntryPoints& module = m_radio.State().Radio;
    // The entry point is checked before it is called. A GetRecording call with no buffers must
    // answer 1 or more.
    return module.GetRecording && m_radio.State().RadioMode != 0 && !m_radio.Scanning()
        && module.GetRecording(nullptr, nullptr, nullptr, 0) >= 1;
}

QString RadioRecording::Elapsed() const
{
    // 3725 seconds gives 1 hour and minutes padded to two digits: "1:02:05". 125 seconds gives
    // "2:05".
    const int hours = m_seconds / 3600;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(m_seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                          .arg(m_seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

void RadioRecording::Toggle()
{
    if (m_running)
        Stop();
    else
        Start();
}

bool RadioRecording::Start()
{
    if (m_running || !CanStart())
        return false;
    const RadioEntryPoints& module = m_radio.State().Radio;
    const int frequency = module.GetFrequency(0);
    const QString station = StationTitle(frequency);
    const QString folder = Folder();
    const auto tell = [this](const QString& text) {
        // With no Messages service, a failure is told to no one.
        if (UserMessages* messages = m_radio.Services().Messages)
            messages->Show({text, QString::fromLatin1(ApplicationTitle), MessageIcon::Warning});
    };
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        tell(QStringLiteral("Unable to record: the folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QString name = FileName(station, m_radio.Services().Now());
    // A second recording started within the same second gets a number.
    for (int attempt = 1;; ++attempt) {
        const QString path = QDir(folder).filePath(
            attempt == 1 ? name + QStringLiteral(".opus") : QStringLiteral("%1 (%2).opus").arg(name).arg(attempt));
        // The path goes in the local file-name encoding, the station title in UTF-8.
        const int answer = module.StartRecording(QFile::encodeName(path).constData(), station.toUtf8().constData());
        // An -EEXIST answer tries "name (2).opus", "name (3).opus" and so on. At attempt 100 the
        // clash is reported like any other error.
        if (answer == -EEXIST && attempt < 100)
            continue;
        // A negative answer is a negated errno, shown through strerror. Zero or an answer above 1
        // fails without a message.
        if (answer != 1) {
            if (answer < 0)
                tell(QStringLiteral("Unable to record to %1: %2")
                         .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(-answer))));
            return false;
        }
        m_path = path;
        break;
    }
    m_running = true;
    m_frequency = frequency;
    m_seconds = 0;
    m_timer->start();
    m_mark->Draw(true);
    return true;
}

void RadioRecording::Stop()
{
    if (!m_running)
        return;
    m_radio.State().Radio.StopRecording();
    // Poll reads the final length and tells any message the module left; Ended then runs whatever
    // Poll answered.
    Poll();
    Ended();
}

void RadioRecording::Tuned(int frequency)
{
    // Retuning to the frequency the recording began on keeps it going.
    if (m_running && frequency != m_frequency)
        Stop();
}

QString RadioRecording::Folder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Falls back to "Music" in the home folder when the platform gives no music location.
    return QDir(music.isEmpty() ? QDir::home().filePath(QStringLiteral("Music")) : music)
        .filePath(QStringLiteral("Solvane"));
}

QString RadioRecording::FileName(const QString& station, const QDateTime& at)
{
    QString name;
    // The station is cut to 64 characters first. "AC/DC: Live." becomes "AC_DC_ Live" once the
    // trailing dot is chopped.
    for (const QChar c : station.left(LongestStation)) {
        // Separators of paths, what Windows and FAT keep out of names, and
        // control characters.
        const bool unfit = c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += unfit ? QLatin1Char('_') : c;
    }
    // A leading dot hides the file; trailing dots and blanks vanish on Windows.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // A station of only dots and blanks becomes "Radio".
    if (name.isEmpty())
        name = QStringLiteral("Radio");
    // Hyphens stand in the time because the colon is one of the unfit characters.
    return name + at.toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss"));
}

QString RadioRecording::StationTitle(int frequency) const
{
    const PresetFile presets(m_radio.State().PresetFilePath);
    // The title is looked up in order: the preset file's Station entry for this frequency, then
    // the name received from the station, then the frequency in MHz.
    QString name = presets.ReadString(QStringLiteral("Station"), QString::number(frequency), QString()).trimmed();
    if (name.isEmpty())
        name = ReceivedStationName(m_radio.State().Radio);
    if (name.isEmpty())
        name = FrequencyText(frequency, QLatin1Char('.')) + QStringLiteral(" MHz");
    return name;
}

void RadioRecording::Poll()
{
    if (!m_running)
        return;
    std::int32_t seconds = 0;
    // Zeroed, so a module that writes no message leaves it empty and no box is shown.
    char message[MessageSize] = {};
    const int state = m_radio.State().Radio.GetRecording(&seconds, nullptr, message, MessageSize);
    // Stored before the state check, so the hint and any final message see the last length.
    m_seconds = seconds;
    // Any answer but 2 ends the recording here.
    if (state == 2)
        return;
    Ended();
    if (message[0] != '\0') {
        if (UserMessages* messages = m_radio.Services().Messages)
            messages->Show({QStringLiteral("The recording %1 %2.")
                                .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(message)),
                            QString::fromLatin1(ApplicationTitle), MessageIcon::Warning});
    }
}

void RadioRecording::Ended()
{
    m_running = false;
    m_timer->stop();
    m_mark->Draw(false);
}
