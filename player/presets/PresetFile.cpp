#include "PresetFile.h"

#include "FileReplace.h"
#include "PlatformError.h"
#include "PresetText.h"
#include "RegularFile.h"

#include <QFile>

#include <limits>
#include <optional>
#include <utility>

namespace {

[[noreturn]] void ThrowUnableToWrite(const QString& path)
{
    throw PlatformError(QStringLiteral("Unable to write to %1").arg(path).toStdString());
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// One pair of matching quotes around a value is not part of it, as the
// profile functions read it: Num="12" is 12, 8910='Jazz' is Jazz.
QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString ValueRead(const QString& text)
{
    return Unquoted(text.trimmed());
}

// "[name]", anything after the bracket ignored. A line without the closing
// bracket opens no section: it is a line of the section before it.
bool SectionHeader(const QString& line, QString* name)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = text.mid(1, close - 1).trimmed();
    return true;
}

// Any line with an equals sign is a key, comment or not: the profile
// functions know no comment syntax.
bool KeyLine(const QString& line, QString* key, QString* value)
{
    const QString text = line.trimmed();
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    *key = text.left(equals).trimmed();
    *value = ValueRead(text.mid(equals + 1));
    return true;
}

// Blanks around a name the caller asks for count as little as those in the
// file.
bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsHeaderOf(const QString& line, const QString& section)
{
    QString name;
    return SectionHeader(line, &name) && SameName(name, section);
}

// Index of the first header of that section at or after from, or -1.
qsizetype FindSection(const QStringList& lines, const QString& section, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (IsHeaderOf(lines[i], section))
            return i;
    }
    return -1;
}

// One past the last line of the section whose header is at header.
qsizetype SectionEnd(const QStringList& lines, qsizetype header)
{
    QString name;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        if (SectionHeader(lines[i], &name))
            return i;
    }
    return lines.size();
}

// Index of the key's line inside the section starting at header, or -1.
qsizetype FindKey(const QStringList& lines, qsizetype header, const QString& key, QString* value)
{
    const qsizetype end = SectionEnd(lines, header);
    QString lineKey;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (KeyLine(lines[i], &lineKey, value) && SameName(lineKey, key))
            return i;
    }
    return -1;
}

// A line break in a name or value would start a new line of the file.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString HeaderLine(const QString& section)
{
    return QLatin1Char('[') + OneLine(section) + QLatin1Char(']');
}

// A value that reading would change (one in quotes of its own, or with
// blanks around it) is written in quotes, so that it reads back whole.
QString EntryLine(const QString& key, const QString& value)
{
    const QString text = OneLine(value);
    if (ValueRead(text) != text)
        return OneLine(key) + QStringLiteral("=\"") + text + QLatin1Char('"');
    return OneLine(key) + QLatin1Char('=') + text;
}

// Drops every section of that name, keeping the blank lines that close each
// one; puts replacement where the first one was. Returns whether there was one.
bool RemoveSections(QStringList& lines, const QString& section, const QStringList& replacement)
{
    qsizetype header = FindSection(lines, section);
    if (header < 0)
        return false;
    bool first = true;
    while (header >= 0) {
        qsizetype end = SectionEnd(lines, header);
        while (end > header + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        lines.remove(header, end - header);
        if (first) {
            for (qsizetype i = 0; i < replacement.size(); ++i)
                lines.insert(header + i, replacement[i]);
            header += replacement.size();
            first = false;
        }
        header = FindSection(lines, section, header);
    }
    return true;
}

// Sets the key, creating the section (at the end) or the key (after the last
// key of its section) as needed.
void SetKey(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    const qsizetype header = FindSection(lines, section);
    if (header < 0) {
        lines.append(HeaderLine(section));
        lines.append(EntryLine(key, value));
        return;
    }
    QString oldValue;
    const qsizetype keyLine = FindKey(lines, header, key, &oldValue);
    if (keyLine >= 0) {
        lines[keyLine] = EntryLine(key, value);
        return;
    }
    qsizetype at = SectionEnd(lines, header);
    while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, EntryLine(key, value));
}

// One section holding exactly these keys, where the first of that name was
// (at the end when there was none).
void PutSection(QStringList& lines, const QString& section, const PresetFile::Entries& entries)
{
    QStringList block{HeaderLine(section)};
    for (const auto& [key, value] : entries)
        block.append(EntryLine(key, value));
    if (!RemoveSections(lines, section, block))
        lines.append(block);
}

} // namespace

PresetFile::PresetFile(QString path) : m_path(std::move(path)) {}

QString PresetFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    // The profile functions hand a default back without its trailing blanks.
    QString fallback = defaultValue;
    while (!fallback.isEmpty() && fallback.back().isSpace())
        fallback.chop(1);
    const std::optional<PresetText>& text = Text();
    if (!text)
        return fallback;
    const QStringList& lines = text->lines;
    const qsizetype header = FindSection(lines, section);
    if (header < 0)
        return fallback;
    QString value;
    if (FindKey(lines, header, key, &value) < 0)
        return fallback;
    return value;
}

int PresetFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    qsizetype digits = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        digits = 1;
    if (digits >= text.size())
        return defaultValue;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return defaultValue;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

void PresetFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Write({{{section, key, value}}, {}});
}

void PresetFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void PresetFile::EraseSection(const QString& section)
{
    PresetText text = TextForWrite();
    if (RemoveSections(text.lines, section, QStringList()))
        Save(text);
}

void PresetFile::ReplaceSection(const QString& section, const Entries& entries)
{
    Write({{}, {{section, entries}}});
}

void PresetFile::Write(const Changes& changes)
{
    PresetText text = TextForWrite();
    for (const Changes::Key& key : changes.keys)
        SetKey(text.lines, key.section, key.key, key.value);
    for (const auto& [section, entries] : changes.sections)
        PutSection(text.lines, section, entries);
    Save(text);
}

const std::optional<PresetText>& PresetFile::Text() const
{
    // The stamp is taken before the read: a file changed while it is read
    // has another stamp at the next call and is read again.
    const std::int64_t readAt = FileClockNs();
    const std::optional<FileStamp> stamp = StampOf(m_path);
    if (stamp && stamp == m_stamp)
        return m_text;
    m_stamp.reset();
    if (!stamp && !QFile::exists(m_path)) {
        // A missing file is no lines, written as UTF-8 when it is created.
        m_text = PresetText();
        return m_text;
    }
    const std::optional<QByteArray> bytes = ReadRegularFile(m_path);
    m_text = bytes ? std::optional<PresetText>(DecodePresetText(*bytes)) : std::nullopt;
    if (stamp && SettledBefore(*stamp, readAt))
        m_stamp = stamp;
    return m_text;
}

// The lines of a write start from the file as it is now; a file that exists
// but cannot be read must not be replaced by one holding only the new key.
PresetText PresetFile::TextForWrite() const
{
    const std::optional<PresetText>& text = Text();
    if (!text)
        ThrowUnableToWrite(m_path);
    return *text;
}

void PresetFile::Save(const PresetText& text)
{
    // The file just written changed within the clock's tick: the next read
    // reads it, and so does one after a refused write.
    m_stamp.reset();
    ReplaceFileContents(m_path, EncodePresetText(text));
}
