// PresetFile held against the Windows profile functions: every file of the
// table gets the same script of reads, writes and erases through
// GetPrivateProfileStringA / GetPrivateProfileIntA / WritePrivateProfileStringA
// (ProfileScript.exe under Wine) and through PresetFile; the results and the
// file afterwards must agree, except where the table names a deliberate
// difference and says why.

#include "PlatformError.h"
#include "presets/PresetFile.h"
#include "presets/PresetText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

// Failures show the texts, not their bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// How much of the file afterwards must agree.
enum class FileAgreement {
    // Byte for byte.
    Bytes,
    // The same lines, each read in its own file's encoding; line ends and
    // encodings may differ.
    Lines,
    // The same sections, keys and values in the same order: Wine rewrites
    // every line of the file in its own form (blanks around names and values
    // and blank lines dropped, text after a section's "]" dropped, CRLF),
    // where PresetFile (and, as far as we know, Windows) keeps the lines it
    // does not change as they were.
    Entries,
    // Different on purpose: PresetFile's file is the case's ourFile.
    Deliberate,
};

struct ProfileCase {
    const char* name;
    std::optional<QByteArray> file; // nullopt: no file at the start
    // One operation a line: op, section, key, value separated by tabs (see
    // ProfileScript.cpp). Text in Latin-1, the same bytes in Windows-1252.
    QStringList script;
    FileAgreement agreement;
    // Results that differ on purpose: operation index -> PresetFile's result.
    std::map<int, QString> deliberate = {};
    // Why the results or the file may differ.
    const char* why = "";
    // PresetFile's file afterwards, for FileAgreement::Deliberate.
    QByteArray ourFile = {};
};

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.name;
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    EXPECT_TRUE(decoder.isValid()) << "Qt has no Windows-1252 decoder";
    return decoder(bytes);
}

// The file's lines as Wine wrote it: after a byte-order mark in its
// encoding, else in the ANSI code page.
QStringList WineLines(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodePresetText(bytes).lines;
    return DecodePresetText(DecodeWindows1252(bytes).toUtf8()).lines;
}

// Wine's form of the lines: trimmed, blank ones dropped, "[name]" and
// "key=value" without blanks around name, key and value.
QStringList Entries(const QStringList& lines)
{
    QStringList entries;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (text.isEmpty())
            continue;
        if (text.startsWith(QLatin1Char('[')) && close > 0)
            entries.append(QLatin1Char('[') + text.mid(1, close - 1).trimmed() + QLatin1Char(']'));
        else if (equals >= 0)
            entries.append(text.left(equals).trimmed() + QLatin1Char('=') + text.mid(equals + 1).trimmed());
        else
            entries.append(text);
    }
    return entries;
}

QStringList RunThroughPresetFile(const QString& path, const QStringList& script)
{
    PresetFile file(path);
    QStringList results;
    for (const QString& line : script) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString op = f.value(0);
        try {
            if (op == QLatin1String("read"))
                results.append(file.ReadString(f.value(1), f.value(2), f.value(3)));
            else if (op == QLatin1String("int"))
                results.append(QString::number(file.ReadInteger(f.value(1), f.value(2), f.value(3).toInt())));
            else if (op == QLatin1String("write"))
                file.WriteString(f.value(1), f.value(2), f.value(3)), results.append(QStringLiteral("1"));
            else if (op == QLatin1String("erase"))
                file.EraseSection(f.value(1)), results.append(QStringLiteral("1"));
            else
                results.append(QStringLiteral("unknown operation ") + op);
        } catch (const PlatformError&) {
            results.append(QStringLiteral("0"));
        }
    }
    return results;
}

// Runs the script through the profile functions under Wine; the results, or
// nullopt when the program could not run (the reason goes to the test log).
std::optional<QStringList> RunThroughProfileFunctions(const QString& path, const QString& scriptPath)
{
    QProcess wine;
    // Wine sees the Linux file system as drive Z:.
    wine.start(QStringLiteral(SOLVANE_WINE_RUN),
               {QStringLiteral(SOLVANE_PROFILE_SCRIPT), QStringLiteral("Z:") + path, QStringLiteral("Z:") + scriptPath});
    if (!wine.waitForFinished(60000) || wine.exitStatus() != QProcess::NormalExit || wine.exitCode() != 0) {
        ADD_FAILURE() << "ProfileScript.exe under Wine failed: " << wine.readAllStandardError().toStdString();
        return std::nullopt;
    }
    QStringList results = DecodeWindows1252(wine.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!results.isEmpty() && results.last().isEmpty())
        results.removeLast();
    return results;
}

class PresetProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(PresetProfileTest, AgreesWithTheProfileFunctions)
{
    const ProfileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("wine") && QDir(dir.path()).mkdir("ours"));
    const QString winePath = dir.filePath("wine/Solvane.cfg");
    const QString ourPath = dir.filePath("ours/Solvane.cfg");
    if (c.file) {
        for (const QString& path : {winePath, ourPath}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        }
    }
    const QString scriptPath = dir.filePath("script.txt");
    {
        QFile script(scriptPath);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(c.script.join(QLatin1Char('\n')).toLatin1() + '\n');
    }

    const std::optional<QStringList> theirs = RunThroughProfileFunctions(winePath, scriptPath);
    ASSERT_TRUE(theirs);
    const QStringList ours = RunThroughPresetFile(ourPath, c.script);
    ASSERT_EQ(theirs->size(), c.script.size());
    ASSERT_EQ(ours.size(), c.script.size());
    for (int i = 0; i < c.script.size(); ++i) {
        const auto deliberate = c.deliberate.find(i);
        if (deliberate == c.deliberate.end()) {
            EXPECT_EQ(ours[i], theirs->at(i)) << "operation " << i << ": " << c.script[i].toStdString();
        } else {
            EXPECT_EQ(ours[i], deliberate->second) << "operation " << i << ": " << c.script[i].toStdString();
            EXPECT_NE(ours[i], theirs->at(i)) << "no longer differs: " << c.script[i].toStdString();
        }
    }

    QFile wineFile(winePath);
    QFile ourFile(ourPath);
    ASSERT_EQ(ourFile.exists(), wineFile.exists());
    if (!wineFile.exists())
        return;
    ASSERT_TRUE(wineFile.open(QIODevice::ReadOnly) && ourFile.open(QIODevice::ReadOnly));
    const QByteArray theirBytes = wineFile.readAll();
    const QByteArray ourBytes = ourFile.readAll();
    switch (c.agreement) {
    case FileAgreement::Bytes:
        EXPECT_EQ(ourBytes, theirBytes);
        break;
    case FileAgreement::Lines:
        EXPECT_EQ(DecodePresetText(ourBytes).lines, WineLines(theirBytes));
        EXPECT_NE(ourBytes, theirBytes) << "now the same bytes: " << c.why;
        break;
    case FileAgreement::Entries:
        EXPECT_EQ(Entries(DecodePresetText(ourBytes).lines), Entries(WineLines(theirBytes)));
        break;
    case FileAgreement::Deliberate:
        EXPECT_EQ(ourBytes, c.ourFile);
        EXPECT_NE(Entries(DecodePresetText(ourBytes).lines), Entries(WineLines(theirBytes)))
            << "no longer differs: " << c.why;
        break;
    }
}

// Text of a script line from its fields.
QString Op(const char* op, const QString& section, const QString& key = {}, const QString& value = {})
{
    return QString::fromLatin1(op) + QLatin1Char('\t') + section + QLatin1Char('\t') + key + QLatin1Char('\t') + value;
}

QByteArray Utf16LE(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

const QString e = QString::fromLatin1("\xE9"); // é, the same byte in Latin-1 and Windows-1252

INSTANTIATE_TEST_SUITE_P(Files, PresetProfileTest, ::testing::Values(
    ProfileCase{"NoFile", std::nullopt,
        {Op("read", "Station", "8750", "x"), Op("int", "Channel", "Num", "9"), Op("write", "LastOne", "LastChannel", "9630"),
         Op("write", "Station", "8750", "Jazz"), Op("read", "lastone", "LASTCHANNEL", "")},
        FileAgreement::Lines, {}, "a new file has LF line ends here, CRLF on Windows"},
    ProfileCase{"CaseOfNames", QByteArray("[sTATION]\r\n8910=Jazz\r\n"),
        {Op("read", "Station", "8910"), Op("write", "STATION", "8910", "Rock"), Op("write", "station", "NEW", "v"),
         Op("read", "Station", "new")},
        FileAgreement::Bytes},
    ProfileCase{"BlanksAndDefaults", QByteArray("[Station]\r\n  8910  =  Jazz FM  \r\n\t9630\t=\r\n"),
        {Op("read", "Station", "8910"), Op("read", "Station", "9630", "d"), Op("read", "Station", "1", "  def  "),
         Op("read", " Station ", " 8910 "), Op("write", "Station", "9810", "Rock")},
        FileAgreement::Entries},
    ProfileCase{"Quotes", QByteArray("[S]\r\na=\"q\"\r\nb='r'\r\nc=\"x\r\nd=\" y \"\r\ne=\"\r\n"),
        {Op("read", "S", "a"), Op("read", "S", "b"), Op("read", "S", "c"), Op("read", "S", "d"), Op("read", "S", "e"),
         Op("write", "S", "f", "q")},
        FileAgreement::Bytes},
    ProfileCase{"ValuesThatReadingWouldChange", QByteArray("[S]\r\n"),
        {Op("write", "S", "f", "\"z\""), Op("read", "S", "f"), Op("write", "S", "g", " x "), Op("read", "S", "g")},
        FileAgreement::Deliberate, {{1, "\"z\""}, {3, " x "}},
        "a value that reading would change is written in quotes so that it reads back whole",
        QByteArray("[S]\r\nf=\"\"z\"\"\r\ng=\" x \"\r\n")},
    ProfileCase{"DuplicateSectionsAndKeys", QByteArray("[A]\r\nk=1\r\nk=2\r\n[B]\r\nm=1\r\n[a]\r\nk=3\r\nj=4\r\n"),
        {Op("read", "A", "k"), Op("read", "A", "j", "d"), Op("write", "A", "k", "5"), Op("read", "a", "k"),
         Op("erase", "A"), Op("read", "A", "j", "d")},
        FileAgreement::Deliberate, {{5, "d"}},
        "an erase removes every section of the name, so that a rewritten section holds exactly what was written; "
        "Wine removes the first only and the duplicate's keys come to light",
        QByteArray("[B]\r\nm=1\r\n")},
    ProfileCase{"CommentsAndKeysWithoutEquals",
        QByteArray("top=1\r\n; lead\r\n[S]\r\n; c=2\r\n#h=3\r\nnokey\r\n[T]  trailing\r\nx=1\r\n"),
        {Op("read", "S", "; c"), Op("read", "S", "#h"), Op("read", "S", "nokey", "D"), Op("read", "T", "x"),
         Op("write", "S", "b", "2"), Op("write", "T", "y", "3")},
        FileAgreement::Entries},
    ProfileCase{"HeaderWithoutItsBracket", QByteArray("[S]\r\na=1\r\n[S2\r\nz=1\r\n"),
        {Op("read", "S2", "z", "D"), Op("read", "S", "z", "D"), Op("write", "S", "b", "2")},
        FileAgreement::Bytes},
    ProfileCase{"LfLineEnds", QByteArray("[Channel]\nNum=10\n1=8750\n\n[Station]\n8750=A\n"),
        {Op("read", "Channel", "1"), Op("write", "Channel", "2", "8910"), Op("write", "Station", "8910", "B")},
        FileAgreement::Entries, {}, "an LF file stays LF"},
    ProfileCase{"LoneCrLineEnds", QByteArray("[S]\ra=1\rb=2\r[T]\rx=1\r"),
        {Op("read", "S", "b"), Op("read", "T", "x"), Op("write", "S", "c", "3")},
        FileAgreement::Lines, {}, "a lone-CR file keeps its CR line ends; Wine writes CRLF"},
    ProfileCase{"NoFinalLineEnd", QByteArray("[S]\r\na=1\r\n[T]\r\nx=1"),
        {Op("read", "T", "x"), Op("write", "T", "y", "2"), Op("write", "S", "b", "3")},
        FileAgreement::Bytes},
    ProfileCase{"Utf8WithMark", QByteArray("\xEF\xBB\xBF[S]\r\n1=Caf\xC3\xA9\r\n"),
        {Op("read", "S", "1"), Op("write", "S", "2", "N" + e + "e")},
        FileAgreement::Bytes},
    ProfileCase{"Utf8WithoutMark", QByteArray("[S]\r\n1=Caf\xC3\xA9\r\n"),
        {Op("read", "S", "1"), Op("write", "S", "2", "N" + e + "e")},
        FileAgreement::Deliberate, {{0, "Caf" + e}},
        "text without a mark is UTF-8 where it is valid UTF-8, as PresetFile writes it; Wine reads it as ANSI and "
        "writes ANSI",
        QByteArray("[S]\r\n1=Caf\xC3\xA9\r\n2=N\xC3\xA9") + QByteArray("e\r\n")},
    ProfileCase{"Windows1252", QByteArray("[S]\r\n1=Caf\xE9 \x80\r\n"),
        {Op("read", "S", "1"), Op("write", "S", "2", "N" + e + "e")},
        FileAgreement::Lines, {}, "PresetFile rewrites the file as UTF-8, the names unchanged"},
    ProfileCase{"Utf16WithMark", Utf16LE(QStringLiteral("[S]\r\n1=Caf") + e + QStringLiteral("\r\n")),
        {Op("read", "S", "1"), Op("write", "S", "2", "N" + e + "e")},
        FileAgreement::Bytes},
    ProfileCase{"LongLines", QByteArray("[S]\r\nlong=") + QByteArray(3000, 'x') + QByteArray("\r\n"),
        {Op("read", "S", "long"), Op("write", "S", "long2", QString(3000, QLatin1Char('y'))), Op("read", "S", "long2")},
        FileAgreement::Bytes},
    ProfileCase{"Integers", QByteArray("[C]\r\na=12abc\r\nb= -5 \r\nc=0x10\r\nd=\r\ne=abc\r\ng=\"7\"\r\nh=+3\r\n"),
        {Op("int", "C", "a", "9"), Op("int", "C", "b", "9"), Op("int", "C", "c", "9"), Op("int", "C", "d", "9"),
         Op("int", "C", "e", "9"), Op("int", "C", "g", "9"), Op("int", "C", "h", "9"), Op("int", "C", "z", "9")},
        FileAgreement::Bytes, {{0, "9"}, {2, "9"}, {4, "9"}},
        "an integer read takes the default for any value that is not a whole decimal integer, as the program's "
        "integer reads are defined; GetPrivateProfileInt reads leading digits, hexadecimal, and 0 for words"},
    ProfileCase{"Erase", QByteArray("[Channel]\r\nNum=10\r\n1=8750\r\n[Station]\r\n8750=A\r\n"),
        {Op("erase", "channel"), Op("read", "Channel", "Num", "9"), Op("erase", "Missing"), Op("write", "Channel", "Num", "9")},
        FileAgreement::Bytes}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

} // namespace
