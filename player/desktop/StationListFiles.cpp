/*
 * Moves the station list between the radio's state and CSV files, and turns CSV problems into text
 * for the user. Export pairs each channel's frequency with the name the preset file stores for
 * that frequency and writes the rows through QSaveFile. Import reads a plain file of bounded size,
 * lets ReadStationListCsv check it against the band, and passes frequencies and names on to
 * WriteChannelList only when no problem was found. Every failure to open, read or write ends in a
 * PlatformError thrown by Unable.
 */
#include "StationListFiles.h"

#include "face/ChannelListWrite.h"
#include "face/RadioState.h"
#include "PlatformError.h"
#include "presets/PresetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// A station list is a few kilobytes; anything much larger is no list.
constexpr qint64 MaxListBytes = 1 << 20;

// Names are stored under this section keyed by frequency, not by channel, so two channels on one
// frequency share one name.
const QString StationSection = QStringLiteral("Station");

// Builds the message from the action and the path, such as "Unable to write to /tmp/list.csv".
// Being noreturn, a call can end a failing branch with no return after it.
[[noreturn]] void Unable(const char* doing, const QString& path)
{
    throw PlatformError(QStringLiteral("Unable to %1 %2").arg(QLatin1String(doing), path).toStdString());
}

} // namespace

void ExportStationList(const RadioState& state, const QString& path)
{
    const PresetFile presets(state.PresetFilePath);
    QList<StationRow> rows;
    // Both bounds hold: a ChannelCount above MaxChannels still yields only MaxChannels rows.
    for (int channel = 1; channel <= state.ChannelCount && channel <= RadioState::MaxChannels; ++channel) {
        const int frequency = state.ChannelFreq[channel];
        rows << StationRow{channel, frequency, presets.ReadString(StationSection, QString::number(frequency), QString())};
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit therefore throws with the old file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(StationListCsv(rows)) < 0 || !file.commit())
        Unable("write to", path);
}

QList<StationCsvProblem> ImportStationList(RadioState& state, const QString& path)
{
    // Only a plain file: a FIFO would block the face until someone writes
    // to it, and a device would never end.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > MaxListBytes || !file.open(QIODevice::ReadOnly))
        Unable("read", path);
    // Reads one byte past the limit, so a file that grew after the size check is caught by the
    // next test (1048577 bytes read means refused).
    const QByteArray bytes = file.read(MaxListBytes + 1);
    if (bytes.size() > MaxListBytes || file.error() != QFileDevice::NoError)
        Unable("read", path);

    // Frequencies are checked against the band the radio is tuned in, BandLow to BandHigh.
    StationCsvReading reading = ReadStationListCsv(bytes, state.BandLow, state.BandHigh);
    // Returning before WriteChannelList leaves both the state and the preset file as they were.
    if (!reading.problems.isEmpty())
        return reading.problems;

    QList<int> frequencies;
    QList<QPair<int, QString>> names;
    for (const StationRow& row : reading.rows) {
        frequencies << row.frequency;
        names.append({row.frequency, row.name});
    }
    WriteChannelList(state, frequencies, names);
    return {};
}

QString ProblemsText(const QList<StationCsvProblem>& problems)
{
    QStringList lines;
    for (const StationCsvProblem& problem : problems)
        lines << (problem.line > 0 ? QStringLiteral("Line %1: %2").arg(problem.line).arg(problem.what) : problem.what);
    return lines.join(QLatin1Char('\n'));
}
