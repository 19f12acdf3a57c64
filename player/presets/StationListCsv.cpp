/*
 * Writes and reads the station list as CSV. Writing puts the header and then one CRLF-ended line
 * per row, turning 10 kHz units into MHz with two decimals. Reading decodes the bytes as UTF-8 and
 * splits them into records, each tagged with the line it starts on. It then checks the header,
 * followed by each row's field count, channel and frequency. Every problem is collected instead of
 * stopping at the first, and rows come back in channel order only when no problem was found.
 */
#include "StationListCsv.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <limits>
#include <map>

namespace {

// Also caps the rows read: a record beyond the sixtieth data row is reported and ends the reading.
constexpr int MaxChannels = 60;
const QStringList Header{QStringLiteral("channel"), QStringLiteral("frequency_mhz"), QStringLiteral("name")};

// A field stays bare unless it holds a comma, quote or line break, or has blanks at either end;
// otherwise quotes are doubled and the whole is wrapped, so say "a" is written as "say ""a"""
// between quotes.
QString Field(const QString& text)
{
    const bool plain = !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) && text.trimmed() == text;
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Megahertz(int frequency)
{
    // Whole and hundredth parts of the 10 kHz units: 10230 gives 102.30, 8750 gives 87.50, 5 gives
    // 0.05.
    return QStringLiteral("%1.%2").arg(frequency / 100).arg(frequency % 100, 2, 10, QLatin1Char('0'));
}

struct Record {
    int line = 0;
    QStringList fields;
};

// The records of RFC 4180 text, each with the line it starts on; a quoted
// field may hold line breaks. Blank lines are no records.
QList<Record> Records(const QString& text, QList<StationCsvProblem>& problems)
{
    QList<Record> records;
    Record record;
    QString field;
    int line = 1;
    bool quoted = false;
    bool fieldStarted = false;
    // A line with no character and no comma adds no record, so blank lines vanish; a line holding
    // only a comma still gives two empty fields. It runs before line is advanced, so line + 1 is
    // the next record's line.
    auto endRecord = [&] {
        if (fieldStarted || !record.fields.isEmpty()) {
            record.fields << field;
            records << record;
        }
        record = Record{line + 1, {}};
        field.clear();
        fieldStarted = false;
    };
    record.line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote; any other quote closes the
                // quoting.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes stay in the field but are still counted, so later
                // records keep their true line numbers.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only while the field is still empty; after anything else, even a
        // blank, it is an ordinary character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            record.fields << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // record.line is where the unclosed record began, not where the text ran out.
    if (quoted)
        problems << StationCsvProblem{record.line, QStringLiteral("a quoted field is not closed")};
    // Ends the last record, which a file without a final line break leaves open.
    endRecord();
    return records;
}

// A frequency in MHz with at most two decimals, as 10 kHz units; -1 when it
// is no such number, -2 when it has more decimals.
int FrequencyOf(const QString& text)
{
    // One to four whole digits and optional decimals. Zeros past the second decimal are dropped
    // first: 98.100 gives 9810, 98.105 gives -2, 98.5 gives 9850, and "98." gives -1.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4})(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return -1;
    QString decimals = match.captured(2);
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (decimals.size() > 2)
        return -2;
    return match.captured(1).toInt() * 100 + decimals.leftJustified(2, QLatin1Char('0')).toInt();
}

// A channel number; -1 when the text is no decimal number.
int ChannelOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(text).hasMatch())
        return -1;
    bool fits = false;
    const int channel = text.toInt(&fits);
    // Digits too many for an int become the int maximum, so they are reported as outside 1 to 60
    // instead of as not a number.
    return fits ? channel : std::numeric_limits<int>::max();
}

bool IsHeader(const Record& record)
{
    if (record.line != 1 || record.fields.size() != Header.size())
        return false;
    for (qsizetype i = 0; i < Header.size(); ++i)
        if (record.fields[i].trimmed().compare(Header[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

QByteArray StationListCsv(const QList<StationRow>& rows)
{
    // Channel and frequency hold only digits and a point, so only the name can need quoting.
    QString text = Header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const StationRow& row : rows)
        text += QStringLiteral("%1,%2,%3\r\n").arg(row.channel).arg(Megahertz(row.frequency), Field(row.name));
    return text.toUtf8();
}

StationCsvReading ReadStationListCsv(const QByteArray& bytes, int bandLow, int bandHigh)
{
    StationCsvReading reading;
    QList<StationCsvProblem>& problems = reading.problems;

    // With no ConvertInitialBom flag the decoder drops a leading UTF-8 byte-order mark, so the
    // header still matches.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        problems << StationCsvProblem{0, QStringLiteral("the file is not UTF-8 text")};
        return reading;
    }

    // Records are still checked after an unclosed quote, so the file's other problems are reported
    // along with it.
    const QList<Record> records = Records(text, problems);
    if (records.isEmpty() || !IsHeader(records.first())) {
        problems << StationCsvProblem{1, QStringLiteral("the first line must be \"%1\"").arg(Header.join(QLatin1Char(',')))};
        return reading;
    }

    std::map<int, StationRow> byChannel;
    std::map<int, int> lineOfChannel;
    // Index 0 is the header, so r counts data rows from 1.
    for (qsizetype r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        auto problem = [&](const QString& what) { problems << StationCsvProblem{record.line, what}; };
        if (r > MaxChannels) {
            problem(QStringLiteral("more than %1 channels").arg(MaxChannels));
            break;
        }
        if (record.fields.size() != Header.size()) {
            problem(QStringLiteral("%1 fields where channel, frequency and name are expected").arg(record.fields.size()));
            continue;
        }
        const QString channelText = record.fields[0].trimmed();
        const int channel = ChannelOf(channelText);
        if (channel < 0) {
            problem(QStringLiteral("channel \"%1\" is not a number").arg(channelText));
        } else if (channel < 1 || channel > MaxChannels) {
            problem(QStringLiteral("channel %1 is outside 1 to %2").arg(channelText).arg(MaxChannels));
        } else if (lineOfChannel.count(channel)) {
            problem(QStringLiteral("channel %1 is already on line %2").arg(channel).arg(lineOfChannel[channel]));
        }

        // The frequency is checked even when the channel failed, so one line can report both.
        const QString frequencyText = record.fields[1].trimmed();
        const int frequency = FrequencyOf(frequencyText);
        if (frequency == -1)
            problem(QStringLiteral("frequency \"%1\" is not a number of MHz").arg(frequencyText));
        else if (frequency == -2)
            problem(QStringLiteral("frequency %1 has more than two decimals").arg(frequencyText));
        else if (frequency < bandLow || frequency > bandHigh)
            problem(QStringLiteral("frequency %1 MHz is outside the band, %2 to %3 MHz")
                        .arg(frequencyText, Megahertz(bandLow), Megahertz(bandHigh)));

        // Only a channel's first line is kept. A row with a bad frequency (-1 or -2) may be
        // stored, but its problem then keeps rows empty.
        if (channel >= 1 && channel <= MaxChannels && !lineOfChannel.count(channel)) {
            lineOfChannel[channel] = record.line;
            byChannel[channel] = StationRow{channel, frequency, record.fields[2]};
        }
    }

    if (problems.isEmpty() && byChannel.empty())
        problems << StationCsvProblem{0, QStringLiteral("the file lists no channel")};
    if (problems.isEmpty()) {
        // Runs only on an otherwise clean, non-empty list, up to the highest channel given:
        // channels 1, 2 and 4 report channel 3 missing.
        for (int channel = 1; channel <= byChannel.rbegin()->first; ++channel)
            if (!byChannel.count(channel))
                problems << StationCsvProblem{0, QStringLiteral("channel %1 is missing: channels run from 1 without gaps").arg(channel)};
    }
    if (problems.isEmpty()) {
        // The std::map holds its rows sorted by channel, which gives the channel order.
        for (const auto& [channel, row] : byChannel)
            reading.rows << row;
    }
    return reading;
}
