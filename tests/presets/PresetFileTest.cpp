/*
 * Tests for PresetFile, which reads and writes an INI-like presets file of sections and key=value
 * lines. Tables of read cases pin down how names, blanks, quotes, line ends and encodings (UTF-8,
 * Windows-1252 and UTF-16 with a mark) are read. Tables of write cases pin down that a write keeps
 * every line it does not change, keeps the file's line ends and encoding, and quotes values that
 * reading would alter. Other tests check that each call sees the file as it is now, that links are
 * followed, and that a refusal raises PlatformError "Unable to write to <path>" and leaves the
 * file and its folder as they were. Tests that drop rights, lower limits or might block run in a
 * forked child whose exit code reports the outcome.
 */
#include "FileOpens.h"
#include "FileSizeLimit.h"
#include "PlatformError.h"
#include "presets/FileReplace.h"
#include "presets/FileSystemCalls.h"
#include "presets/PresetFile.h"
#include "presets/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The text as another program stores it in UTF-16: byte-order mark first.
QByteArray Utf16LE(const QString& text)
{
    // QStringEncoder writes the code units without a mark, so the mark is put in front by hand.
    return "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE)(text);
}

QByteArray Utf16BE(const QString& text)
{
    return "\xFE\xFF" + QStringEncoder(QStringEncoder::Utf16BE)(text);
}

// The head, then one line of blanks up to size bytes.
QByteArray OfSize(const QByteArray& head, qint64 size)
{
    // Pads with blanks to a total of size bytes: the 20-byte head "[Station]\n8750=Jazz\n" with
    // size 100 gets 80 blanks.
    return head + QByteArray(size - head.size(), ' ');
}

class PresetFileTest : public ::testing::Test {
protected:
    // Each test has its own temporary folder, so this file exists only once a test stores or
    // writes it.
    QString Path() const { return m_dir.filePath(QStringLiteral("Solvane.cfg")); }

    void Store(const QByteArray& bytes) const
    {
        QFile file(Path());
        // On failure an ASSERT in a void helper ends only this helper, not the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Stored() const
    {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no file>");
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

struct ReadCase {
    const char* name;
    // nullopt: no file is stored at all.
    std::optional<QByteArray> file;
    const char* section;
    const char* key;
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class PresetFileReadTest : public PresetFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PresetFileReadTest, ReadString)
{
    const ReadCase& c = GetParam();
    if (c.file)
        Store(*c.file);
    // "<default>" is what the table expects whenever nothing is found.
    EXPECT_EQ(PresetFile(Path()).ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                            QStringLiteral("<default>")),
              c.expected);
}

// The cases show that names match without case; the first of several equal keys wins, even across
// repeated sections; a line starting with ';' is an ordinary key; a UTF-8 mark counts only as the
// file's first bytes; the encoding is decided line by line; quotes are dropped only as one
// matching pair around the whole value; a file of exactly MaxPresetFileBytes is still read.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFileReadTest, ::testing::Values(
    ReadCase{"MissingFile", std::nullopt, "Station", "8750", "<default>"},
    ReadCase{"MissingSection", QByteArray("[Channel]\nNum=10\n"), "Station", "8750", "<default>"},
    ReadCase{"MissingKey", QByteArray("[Station]\n8910=Jazz\n"), "Station", "8750", "<default>"},
    ReadCase{"KeyOfAnotherSection", QByteArray("[Channel]\n8750=x\n[Station]\n"), "Station", "8750", "<default>"},
    ReadCase{"CaseOfNames", QByteArray("[sTATION]\nlastchannel=9630\n"), "Station", "LastChannel", "9630"},
    ReadCase{"Blanks", QByteArray("  [ Station ]  \n\t 8750  =  Jazz FM \t\n"), "Station", "8750", "Jazz FM"},
    ReadCase{"EmptyValue", QByteArray("[Station]\n8750=\n"), "Station", "8750", ""},
    ReadCase{"FirstOfDuplicates", QByteArray("[Station]\n8750=One\n8750=Two\n[Station]\n8750=Three\n"),
             "Station", "8750", "One"},
    ReadCase{"CommentLineIsAKeyLikeAnyOther", QByteArray("[Station]\n;8750=Old\n"), "Station", ";8750", "Old"},
    ReadCase{"CommentLineIsNotTheKeyItComments", QByteArray("[Station]\n;8750=Old\n"), "Station", "8750", "<default>"},
    ReadCase{"LoneCrEndsLines", QByteArray("[Channel]\rNum=10\r[Station]\r8750=Jazz"), "Station", "8750", "Jazz"},
    ReadCase{"HeaderWithoutBracketOpensNoSection", QByteArray("[Channel]\n[Station\n8750=Jazz\n"), "Station", "8750",
             "<default>"},
    ReadCase{"CrLfAndNoFinalLineEnd", QByteArray("[Station]\r\n8750=Jazz\r\n9630=City"), "Station", "9630", "City"},
    ReadCase{"Utf8", QByteArray("[Station]\n8750=Caf\xC3\xA9 \xE2\x82\xAC\n"), "Station", "8750",
             QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC")},
    ReadCase{"Windows1252", QByteArray("[Station]\n8750=Caf\xE9 \x80 \x93Jazz\x94 \x9F\n"), "Station", "8750",
             QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9CJazz\xE2\x80\x9D \xC5\xB8")},
    ReadCase{"Utf8LineBesideWindows1252Line", QByteArray("[Station]\n8750=Caf\xC3\xA9\n9630=Caf\xE9\n"), "Station",
             "8750", QString::fromUtf8("Caf\xC3\xA9")},
    ReadCase{"Windows1252LineBesideUtf8Line", QByteArray("[Station]\n8750=Caf\xC3\xA9\n9630=Caf\xE9\n"), "Station",
             "9630", QString::fromUtf8("Caf\xC3\xA9")},
    ReadCase{"DoubleQuotesDropped", QByteArray("[Station]\n8910=\"Jazz\"\n"), "Station", "8910", "Jazz"},
    ReadCase{"SingleQuotesDropped", QByteArray("[Station]\n8910 = 'Jazz FM' \n"), "Station", "8910", "Jazz FM"},
    ReadCase{"BlanksInsideQuotesKept", QByteArray("[Station]\n8910=\" Jazz \"\n"), "Station", "8910", " Jazz "},
    ReadCase{"OnlyOnePairDropped", QByteArray("[Station]\n8910=\"\"Jazz\"\"\n"), "Station", "8910", "\"Jazz\""},
    ReadCase{"EmptyQuotes", QByteArray("[Station]\n8910=''\n"), "Station", "8910", ""},
    ReadCase{"UnmatchedQuotesKept", QByteArray("[Station]\n8910=\"Jazz'\n"), "Station", "8910", "\"Jazz'"},
    ReadCase{"LoneQuoteKept", QByteArray("[Station]\n8910=\"\n"), "Station", "8910", "\""},
    ReadCase{"InnerQuotesKept", QByteArray("[Station]\n8910=Jazz \"FM\" 1\n"), "Station", "8910", "Jazz \"FM\" 1"},
    ReadCase{"Utf16LittleEndian", Utf16LE(QString::fromUtf8("[Station]\r\n8750=Caf\xC3\xA9 \xE2\x82\xAC\r\n")),
             "Station", "8750", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC")},
    ReadCase{"Utf16BigEndian", Utf16BE(QString::fromUtf8("[LastOne]\nLastChannel=9630\n[Station]\n8750=Caf\xC3\xA9\n")),
             "Station", "8750", QString::fromUtf8("Caf\xC3\xA9")},
    ReadCase{"Utf8Mark", QByteArray("\xEF\xBB\xBF[Station]\n8750=Jazz\n"), "Station", "8750", "Jazz"},
    ReadCase{"SecondMarkIsNoMark", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Station]\n8750=Jazz\n"), "Station", "8750",
             "<default>"},
    ReadCase{"MarkBeforeALaterHeaderIsNoMark", QByteArray("[Channel]\n1=8750\n\xEF\xBB\xBF[Station]\n8750=Jazz\n"),
             "Station", "8750", "<default>"},
    ReadCase{"MarkInsideUtf16IsNoMark", Utf16LE(QString::fromUtf8("[X]\n\xEF\xBB\xBF[Station]\n8750=Jazz\n")),
             "Station", "8750", "<default>"},
    ReadCase{"FileOfTheLargestSizeRead", OfSize("[Station]\n8750=Jazz\n", MaxPresetFileBytes), "Station", "8750",
             "Jazz"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
    const char* name;
    const char* value;
    int expected;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.name; }

class PresetFileIntegerTest : public PresetFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(PresetFileIntegerTest, ReadInteger)
{
    // The value is stored as Num of [Channel]; the default 9 in the call marks a value that was
    // rejected.
    Store(QByteArray("[Channel]\nNum=") + GetParam().value + "\n");
    EXPECT_EQ(PresetFile(Path()).ReadInteger(QStringLiteral("Channel"), QStringLiteral("Num"), 9),
              GetParam().expected);
}

// The accepted values are an optional sign, blanks around the number, quotes around the whole
// value and the full int range down to -2147483648. The rejected values, which give 9, are an
// empty value, a sign alone, trailing junk, hex, an inner blank, a fraction and anything above
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFileIntegerTest, ::testing::Values(
    IntegerCase{"Plain", "10790", 10790},
    IntegerCase{"Blanks", "  12 ", 12},
    IntegerCase{"Negative", "-3", -3},
    IntegerCase{"Plus", "+7", 7},
    IntegerCase{"DoubleQuoted", "\"12\"", 12},
    IntegerCase{"SingleQuoted", " '12' ", 12},
    IntegerCase{"BlanksInsideQuotes", "\" 12 \"", 12},
    IntegerCase{"UnmatchedQuotes", "\"12'", 9},
    IntegerCase{"Lowest", "-2147483648", -2147483647 - 1},
    IntegerCase{"Empty", "", 9},
    IntegerCase{"SignOnly", "-", 9},
    IntegerCase{"TrailingJunk", "12abc", 9},
    IntegerCase{"Words", "ten", 9},
    IntegerCase{"Hex", "0x10", 9},
    IntegerCase{"InnerBlank", "1 0", 9},
    IntegerCase{"Fraction", "10.5", 9},
    IntegerCase{"TooLarge", "2147483648", 9},
    IntegerCase{"FarTooLarge", "99999999999999999999999", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetFileTest, MissingIntegerGivesDefault)
{
    EXPECT_EQ(PresetFile(Path()).ReadInteger(QStringLiteral("Channel"), QStringLiteral("1"), 8750), 8750);
}

struct WriteCase {
    const char* name;
    std::optional<QByteArray> before;
    std::function<void(PresetFile&)> write;
    // Compared with Stored(), so "<no file>" means the write must create nothing.
    QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class PresetFileWriteTest : public PresetFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PresetFileWriteTest, Write)
{
    const WriteCase& c = GetParam();
    if (c.before)
        Store(*c.before);
    PresetFile file(Path());
    c.write(file);
    EXPECT_EQ(Stored(), c.after);
}

// The cases show the following. A replaced line becomes key=value without its blanks, while the
// section header keeps its stored case. A new key goes after its section's last key line, ahead of
// a blank line. Lines the reader does not understand stay. The file's line ends are kept, lone CR
// included, and old Windows-1252 lines come back as UTF-8. Each line-break character in a value
// becomes a blank. EraseSection drops every copy of the section, and ReplaceSection rewrites the
// first copy in place and drops the rest.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFileWriteTest, ::testing::Values(
    WriteCase{"CreatesFile", std::nullopt,
              [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "9630"); },
              "[LastOne]\nLastChannel=9630\n"},
    WriteCase{"ReplacesValueMatchedWithoutCase", QByteArray("[station]\n8750 = Old\n9630=City\n"),
              [](PresetFile& f) { f.WriteString("Station", "8750", "Jazz"); },
              "[station]\n8750=Jazz\n9630=City\n"},
    WriteCase{"NewKeyAtEndOfItsSection", QByteArray("[Channel]\nNum=9\n\n[Station]\n8750=A\n"),
              [](PresetFile& f) { f.WriteInteger("Channel", "10", 10790); },
              "[Channel]\nNum=9\n10=10790\n\n[Station]\n8750=A\n"},
    WriteCase{"NewSectionAtEnd", QByteArray("[LastOne]\nLastChannel=9630\n"),
              [](PresetFile& f) { f.WriteString("Station", "10790", ""); },
              "[LastOne]\nLastChannel=9630\n[Station]\n10790=\n"},
    WriteCase{"KeepsLinesItDoesNotUnderstand",
              QByteArray("; made by hand\nstray=1\n[Station]\nnot a key\n# note\n8750=A\n[Other]\nx = y \n"),
              [](PresetFile& f) { f.WriteString("Station", "9630", "City Radio"); },
              "; made by hand\nstray=1\n[Station]\nnot a key\n# note\n8750=A\n9630=City Radio\n[Other]\nx = y \n"},
    WriteCase{"KeepsCrLfAndWritesUtf8", QByteArray("[Station]\r\n8750=Caf\xE9\r\n"),
              [](PresetFile& f) { f.WriteString("Station", "9630", QString::fromUtf8("\xC3\x9C" "ber")); },
              "[Station]\r\n8750=Caf\xC3\xA9\r\n9630=\xC3\x9C" "ber\r\n"},
    WriteCase{"KeepsLoneCrLineEnds", QByteArray("[Station]\r8750=A"),
              [](PresetFile& f) { f.WriteString("Station", "9630", "B"); }, "[Station]\r8750=A\r9630=B\r"},
    WriteCase{"LineBreakInValueStaysOnOneLine", std::nullopt,
              [](PresetFile& f) { f.WriteString("Station", "8750", "Jazz\r\n[Channel]\nNum=60"); },
              "[Station]\n8750=Jazz  [Channel] Num=60\n"},
    WriteCase{"EraseSectionKeepsTheOthers",
              QByteArray("[LastOne]\nLastChannel=1\n[Channel]\nNum=10\n1=8750\n\n[Station]\n8750=A\n"),
              [](PresetFile& f) { f.EraseSection("Channel"); },
              "[LastOne]\nLastChannel=1\n\n[Station]\n8750=A\n"},
    WriteCase{"EraseSectionRemovesEveryCopy", QByteArray("[Channel]\n1=1\n[X]\na=b\n[CHANNEL]\n2=2\n"),
              [](PresetFile& f) { f.EraseSection("channel"); },
              "[X]\na=b\n"},
    WriteCase{"EraseMissingSectionWritesNothing", std::nullopt,
              [](PresetFile& f) { f.EraseSection("Channel"); },
              "<no file>"},
    WriteCase{"ReplaceSectionInPlace",
              QByteArray("[LastOne]\nLastChannel=1\n[Channel]\nNum=10\n11=9000\n[Station]\n8750=A\n[channel]\n3=3\n"),
              [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "9"}, {"1", "8750"}}); },
              "[LastOne]\nLastChannel=1\n[Channel]\nNum=9\n1=8750\n[Station]\n8750=A\n"},
    WriteCase{"ReplaceMissingSectionAppends", QByteArray("[Station]\n8750=A\n"),
              [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "0"}}); },
              "[Station]\n8750=A\n[Channel]\nNum=0\n"},
    WriteCase{"SeveralChangesInOneWrite", QByteArray("[Channel]\nNum=10\n[Station]\n8750=A\n"),
              [](PresetFile& f) {
                  // One call with key changes as (section, key, value) triples and whole sections
                  // as (section, pairs); Channel is replaced in place, Station is updated, and the
                  // new LastOne goes at the end.
                  f.Write({{{"Station", "8750", "B"}, {"Station", "9630", "C"}, {"LastOne", "LastChannel", "9630"}},
                           {{"Channel", {{"Num", "9"}, {"1", "9630"}}}}});
              },
              "[Channel]\nNum=9\n1=9630\n[Station]\n8750=B\n9630=C\n[LastOne]\nLastChannel=9630\n"},
    WriteCase{"UnrelatedWriteKeepsQuotes", QByteArray("[Channel]\nNum=\"12\"\n1='8750'\n"),
              [](PresetFile& f) { f.WriteString("Station", "8750", "Jazz"); },
              "[Channel]\nNum=\"12\"\n1='8750'\n[Station]\n8750=Jazz\n"},
    WriteCase{"ValueThatReadingWouldChangeIsQuoted", std::nullopt,
              [](PresetFile& f) {
                  // 'Jazz' would lose its quotes and " City " its blanks on reading, so both are
                  // stored inside double quotes; Jazz "FM" reads back as it is and is stored bare.
                  f.WriteString("Station", "8750", "'Jazz'");
                  f.WriteString("Station", "8910", " City ");
                  f.WriteString("Station", "9630", "Jazz \"FM\"");
              },
              "[Station]\n8750=\"'Jazz'\"\n8910=\" City \"\n9630=Jazz \"FM\"\n"},
    WriteCase{"Utf16LittleEndianStaysSo", Utf16LE(QString::fromUtf8("[Station]\r\n8750=Caf\xC3\xA9\r\n")),
              [](PresetFile& f) { f.WriteString("Station", "9630", QString::fromUtf8("\xE2\x82\xAC")); },
              Utf16LE(QString::fromUtf8("[Station]\r\n8750=Caf\xC3\xA9\r\n9630=\xE2\x82\xAC\r\n"))},
    WriteCase{"Utf16BigEndianStaysSo", Utf16BE(QString::fromUtf8("[Channel]\nNum=9\n")),
              [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "10"}}); },
              Utf16BE(QString::fromUtf8("[Channel]\nNum=10\n"))},
    WriteCase{"Utf8MarkKept", QByteArray("\xEF\xBB\xBF[Station]\n8750=A\n"),
              [](PresetFile& f) { f.WriteString("Station", "9630", "B"); },
              "\xEF\xBB\xBF[Station]\n8750=A\n9630=B\n"},
    WriteCase{"MarksBeyondTheFirstStayText",
              QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Channel]\nNum=12\n\xEF\xBB\xBF[LastOne]\nLastChannel=1\n"),
              [](PresetFile& f) { f.WriteString("Station", "8750", "A"); },
              "\xEF\xBB\xBF\xEF\xBB\xBF[Channel]\nNum=12\n\xEF\xBB\xBF[LastOne]\nLastChannel=1\n[Station]\n8750=A\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetFileTest, EveryCallSeesTheFileAsItIsNow)
{
    PresetFile file(Path());
    file.WriteString(QStringLiteral("Station"), QStringLiteral("8750"), QStringLiteral("Jazz"));
    // Replaces the file behind the PresetFile's back between two of its calls.
    Store("[Station]\n8750=Edited\n[LastOne]\nLastChannel=8750\n");
    EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("8750"), QString()), QStringLiteral("Edited"));
    file.WriteString(QStringLiteral("Station"), QStringLiteral("9630"), QStringLiteral("City"));
    // The write started from the edited file, so the edited 8750 and the LastOne section survive.
    EXPECT_EQ(Stored(), QByteArray("[Station]\n8750=Edited\n9630=City\n[LastOne]\nLastChannel=8750\n"));
}

TEST_F(PresetFileTest, ManyKeysReadOneAfterTheOtherOpenTheFileOnce)
{
    QByteArray presets = "[LastOne]\nLastChannel=9640\n[Channel]\nNum=60\n";
    // Channel n holds 8740 + 30 * n: channel 1 gives 8770 and channel 60 gives 10540.
    for (int channel = 1; channel <= 60; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8740 + 30 * channel) + "\n";
    presets += "[Station]\n9640=City Radio\n";
    Store(presets);
    LetTheFileSettle();
    // Counts opens of the path from here on; when it cannot watch, the test stops.
    FileOpens opens(Path());
    ASSERT_TRUE(opens.Watching());
    const PresetFile file(Path());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Channel"), QStringLiteral("Num"), 9), 60);
    for (int channel = 1; channel <= 60; ++channel)
        EXPECT_EQ(file.ReadInteger(QStringLiteral("Channel"), QString::number(channel), 0), 8740 + 30 * channel);
    EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("9640"), QString()), QStringLiteral("City Radio"));
    // 62 reads, one open.
    EXPECT_EQ(opens.Count(), 1);
}

struct OtherWriterCase {
    const char* name;
    // Puts the text in the file's place as another program would.
    std::function<void(const QString& path, const QByteArray& text)> write;
};

void PrintTo(const OtherWriterCase& c, std::ostream* out) { *out << c.name; }

class PresetFileOtherWriterTest : public PresetFileTest, public ::testing::WithParamInterface<OtherWriterCase> {};

TEST_P(PresetFileOtherWriterTest, AChangeBetweenTwoReadsIsSeenByTheSecond)
{
    Store("[Station]\n8750=Jazz\n");
    LetTheFileSettle();
    PresetFile file(Path());
    EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("8750"), QString()), QStringLiteral("Jazz"));
    GetParam().write(Path(), "[Station]\n8750=Rock\n");
    EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("8750"), QString()), QStringLiteral("Rock"));
    // A write starts from the file as the other program left it.
    file.WriteString(QStringLiteral("Station"), QStringLiteral("9630"), QStringLiteral("City"));
    EXPECT_EQ(Stored(), QByteArray("[Station]\n8750=Rock\n9630=City\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetFileOtherWriterTest, ::testing::Values(
    OtherWriterCase{"InPlaceAtTheSameSize",
                    [](const QString& path, const QByteArray& text) {
                        QFile file(path);
                        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                        // "Jazz" and "Rock" have the same length, so the file's size does not
                        // change.
                        ASSERT_EQ(file.write(text), text.size());
                    }},
    OtherWriterCase{"InPlaceWithItsOldTimeGivenBack",
                    [](const QString& path, const QByteArray& text) {
                        struct stat before {};
                        // The times from before the write are given back afterwards, so size and
                        // times both match the first read and only the bytes differ.
                        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
                        QFile file(path);
                        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                        ASSERT_EQ(file.write(text), text.size());
                        file.close();
                        const timespec times[2] = {before.st_atim, before.st_mtim};
                        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
                    }},
    OtherWriterCase{"RenamedOverIt",
                    [](const QString& path, const QByteArray& text) {
                        QFile file(path + ".new");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        ASSERT_EQ(file.write(text), text.size());
                        file.close();
                        // rename puts a new file under the old name.
                        ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
                    }},
    OtherWriterCase{"RemovedAndWrittenAnew",
                    [](const QString& path, const QByteArray& text) {
                        // The name now leads to a newly created file.
                        ASSERT_TRUE(QFile::remove(path));
                        QFile file(path);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        ASSERT_EQ(file.write(text), text.size());
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetFileTest, WrittenStringReadsBack)
{
    PresetFile file(Path());
    // Each value needs care on writing: text in double quotes, a lone quote, quotes inside blanks,
    // empty double quotes. Each must read back exactly.
    for (const QString& name : {QString::fromUtf8("Radio \xE2\x82\xAC \xC3\xA9t\xC3\xA9"), QStringLiteral("\"Jazz\""),
                                QStringLiteral("'"), QStringLiteral(" 'x' "), QStringLiteral("\"\"")}) {
        file.WriteString(QStringLiteral("Station"), QStringLiteral("10790"), name);
        EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("10790"), QString()), name);
    }
    file.WriteInteger(QStringLiteral("Channel"), QStringLiteral("Num"), -5);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Channel"), QStringLiteral("Num"), 9), -5);
}

// Root may write anywhere, so refusals come from the file system's shape:
// a folder that is a regular file, a file name taken by a folder.
class PresetFileRefusedTest : public PresetFileTest {
protected:
    void ExpectRefused(const QString& path, const std::function<void(PresetFile&)>& write)
    {
        PresetFile file(path);
        try {
            write(file);
            ADD_FAILURE() << "the write was not refused";
        } catch (const PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path.toStdString());
        }
    }
};

TEST_F(PresetFileRefusedTest, FolderIsARegularFile)
{
    // AppDir is made a regular file, so AppDir/Solvane.cfg cannot be created.
    const QString folder = m_dir.filePath(QStringLiteral("AppDir"));
    QFile plain(folder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder\n");
    plain.close();

    ExpectRefused(folder + QStringLiteral("/Solvane.cfg"),
                  [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "9630"); });
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // The refused write left the regular file in the folder's place unchanged.
    EXPECT_EQ(plain.readAll(), QByteArray("not a folder\n"));
}

TEST_F(PresetFileRefusedTest, FileNameIsAFolder)
{
    // A folder holding an entry takes the file's name, so the folder cannot be replaced by a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Solvane.cfg/inside")));
    // Each write form is refused, EraseSection included, even though no section exists to erase.
    ExpectRefused(Path(), [](PresetFile& f) { f.EraseSection("Channel"); });
    ExpectRefused(Path(), [](PresetFile& f) { f.WriteInteger("Channel", "Num", 10); });
    ExpectRefused(Path(), [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "9"}}); });
    ExpectRefused(Path(), [](PresetFile& f) { f.Write({{{"Station", "8750", "A"}}, {{"Channel", {{"Num", "9"}}}}}); });
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(QDir(Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"inside"});
    // Nothing appears beside the folder, such as a temporary file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Solvane.cfg"});
}

// Links, however many in a row, are followed to the file at the end of the
// chain, which takes every write; the links stay links. Targets are relative,
// as a user makes them.
struct LinkCase {
    const char* name;
    QList<QPair<QString, QString>> links;  // name, target
    // A const char*, so the case can be written in the table; the test makes the file itself.
    const char* end;                       // the file the writes land in; nullptr: refused
    // Contents written to the end file first; nullopt: it does not exist before the writes.
    std::optional<QByteArray> endBefore;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

QString LinkTarget(const QString& path)
{
    char target[4096];
    // readlink does not end the name with a zero byte, so only length bytes are taken; on error,
    // such as a path that is no link, the result is an empty string.
    const ssize_t length = readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, length));
}

class PresetFileLinkTest : public PresetFileRefusedTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    QStringList AllEntries() const
    {
        QStringList names;
        // Walks every entry below the folder, hidden ones included, and gives paths relative to
        // it, sorted for comparison.
        QDirIterator entries(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            names.append(QDir(m_dir.path()).relativeFilePath(entries.next()));
        names.sort();
        return names;
    }
};

TEST_P(PresetFileLinkTest, Write)
{
    const LinkCase& c = GetParam();
    const QDir dir(m_dir.path());
    // The folder that link targets point into.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("else")));
    for (const auto& [name, target] : c.links)
        ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(name)).constData()), 0);
    // Expected afterwards: "else", the end file when there is one, and each link, by its name as
    // given.
    QStringList expectedEntries{QStringLiteral("else")};
    if (c.end) {
        expectedEntries.append(QString::fromUtf8(c.end));
        if (c.endBefore) {
            QFile end(dir.filePath(QString::fromUtf8(c.end)));
            ASSERT_TRUE(end.open(QIODevice::WriteOnly));
            end.write(*c.endBefore);
        }
    }
    for (const auto& link : c.links)
        expectedEntries.append(link.first);
    expectedEntries.sort();

    PresetFile file(Path());
    if (c.end) {
        file.WriteString(QStringLiteral("LastOne"), QStringLiteral("LastChannel"), QStringLiteral("9630"));
        file.WriteString(QStringLiteral("Station"), QStringLiteral("9630"), QStringLiteral("City"));
        QFile end(dir.filePath(QString::fromUtf8(c.end)));
        ASSERT_TRUE(end.open(QIODevice::ReadOnly));
        // The end file holds its old bytes followed by both sections, as two writes in a row add
        // them.
        EXPECT_EQ(end.readAll(), c.endBefore.value_or(QByteArray()) + "[LastOne]\nLastChannel=9630\n[Station]\n9630=City\n");
        EXPECT_EQ(file.ReadString(QStringLiteral("Station"), QStringLiteral("9630"), QString()), QStringLiteral("City"));
    } else {
        // A loop ends at no file, so the write is refused and the read gives the default.
        ExpectRefused(Path(), [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "9630"); });
        EXPECT_EQ(file.ReadString(QStringLiteral("LastOne"), QStringLiteral("LastChannel"), QStringLiteral("<default>")),
                  QStringLiteral("<default>"));
    }
    for (const auto& [name, target] : c.links)
        EXPECT_EQ(LinkTarget(dir.filePath(name)), target) << name.toStdString() << " is no longer the link it was";
    // No temporary file and no other new entry appears anywhere below the folder.
    EXPECT_EQ(AllEntries(), expectedEntries);
}

// In ChainThroughAFolderLink, Solvane.cfg leads to there/mid.cfg, and there is a link to else, so
// the next link is else/mid.cfg. Its target real.cfg is resolved in else, which gives
// else/real.cfg.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFileLinkTest, ::testing::Values(
    LinkCase{"OneLink", {{"Solvane.cfg", "else/real.cfg"}}, "else/real.cfg", QByteArray("[Channel]\nNum=9\n")},
    LinkCase{"ChainOfTwo", {{"Solvane.cfg", "mid.cfg"}, {"mid.cfg", "else/real.cfg"}}, "else/real.cfg",
             QByteArray("[Channel]\nNum=9\n")},
    LinkCase{"ChainToAMissingFile", {{"Solvane.cfg", "mid.cfg"}, {"mid.cfg", "else/new.cfg"}}, "else/new.cfg",
             std::nullopt},
    LinkCase{"ChainThroughAFolderLink", {{"Solvane.cfg", "there/mid.cfg"}, {"there", "else"}, {"else/mid.cfg", "real.cfg"}},
             "else/real.cfg", QByteArray("[Channel]\nNum=9\n")},
    LinkCase{"Loop", {{"Solvane.cfg", "mid.cfg"}, {"mid.cfg", "Solvane.cfg"}}, nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up half way through the new file: the old file must stay
// whole, and no temporary file may be left behind.

TEST_F(PresetFileRefusedTest, InterruptedReplaceLeavesTheOldFile)
{
    // Eleven channel keys with Num=10; the replacement adds an eleventh channel and Num=11, so it
    // is longer than this text.
    const QByteArray before("[LastOne]\nLastChannel=9630\n[Channel]\nNum=10\n1=8750\n2=8910\n3=9010\n4=9170\n"
                            "5=9390\n6=9630\n7=9810\n8=10010\n9=10330\n10=10790\n");
    Store(before);
    {
        // With the file-size limit at the old file's length, the longer replacement cannot be
        // written in full.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        ExpectRefused(Path(), [](PresetFile& f) {
            f.ReplaceSection("Channel", {{"Num", "11"}, {"1", "8750"}, {"2", "8910"}, {"3", "9010"}, {"4", "9170"},
                                         {"5", "9390"}, {"6", "9630"}, {"7", "9810"}, {"8", "10010"},
                                         {"9", "10330"}, {"10", "10790"}, {"11", "10800"}});
        });
    }
    EXPECT_EQ(Stored(), before);
    // No temporary file is left beside the old one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Solvane.cfg"});
}

// Writes in a child process, so that it may drop its rights, lower its
// limits or be killed without touching the test.
class PresetFileChildTest : public PresetFileTest {
protected:
    // Exit codes of the child; Threw covers any exception InChild catches.
    enum Outcome { Written = 0, Refused = 1, OtherError = 2, Threw = 3 };

    // How the child ended: its wait status. An exception must not leave the
    // body: the child would go on to run the other tests.
    static int InChild(const std::function<int()>& body)
    {
        // In the child, _exit ends the process without running gtest's or the program's exit
        // handlers; the parent waits for it and returns its status.
        const pid_t child = fork();
        if (child == 0) {
            try {
                _exit(body());
            } catch (...) {
                _exit(Threw);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    static int WriteOutcome(const QString& path, const std::function<void(PresetFile&)>& write)
    {
        PresetFile file(path);
        try {
            write(file);
            return Written;
        } catch (const PlatformError& error) {
            // Only the exact message counts as Refused; any other PlatformError is OtherError, and
            // other exceptions reach InChild's catch.
            return std::string(error.what()) == "Unable to write to " + path.toStdString() ? Refused : OtherError;
        }
    }

    static void LimitFileSize(rlim_t bytes)
    {
        // Soft and hard limits both, so the limit cannot be raised again.
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exceeding the file-size limit raises SIGXFSZ, whose default action dumps core; a core
        // limit of 0 means no core file is written.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }

    QStringList Entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// Anything but a regular file in the file's place, or a file far longer than
// presets ever are: reads give the defaults, writes are refused, and it stays
// as it was. The calls run in a child, so that a FIFO that holds the open or a
// device read without end ends the child instead of the test run.
struct NotPresetsCase {
    const char* name;
    // Returns whether it could make the entry.
    std::function<bool(const QString& path)> make;
};

void PrintTo(const NotPresetsCase& c, std::ostream* out) { *out << c.name; }

// What is at path: its kind, a link's target, a file's bytes.
std::string Shape(const QString& path)
{
    struct stat info {};
    // lstat, so a link is described, not followed.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "nothing";
    // st_mode holds both the kind and the permissions.
    std::string shape = "mode " + std::to_string(info.st_mode);
    if (S_ISLNK(info.st_mode))
        shape += " to " + LinkTarget(path).toStdString();
    QFile file(path);
    if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
        shape += " holding " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
    return shape;
}

// A read without end stops at this much more memory than the child has.
void LimitMemoryGrowth(rlim_t bytes)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return;
    // The first field of statm is the process's total size in pages.
    const rlim_t pages = statm.readLine().split(' ').value(0).toULongLong();
    // The address-space limit is the current size plus the allowance; when statm cannot be read,
    // no limit is set.
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + bytes;
    const rlimit memory{limit, limit};
    setrlimit(RLIMIT_AS, &memory);
}

class PresetFileNotPresetsTest : public PresetFileChildTest, public ::testing::WithParamInterface<NotPresetsCase> {};

TEST_P(PresetFileNotPresetsTest, ReadsGiveDefaultsAndWritesAreRefused)
{
    ASSERT_TRUE(GetParam().make(Path()));
    const std::string before = Shape(Path());
    const int status = InChild([this] {
        // SIGALRM ends the child after 10 s, so an open or read that never returns fails the test
        // by signal instead of stopping the run.
        alarm(10);
        // 256 << 20 is 256 MiB.
        LimitMemoryGrowth(256 << 20);
        PresetFile file(Path());
        if (file.ReadString(QStringLiteral("Station"), QStringLiteral("8750"), QStringLiteral("<default>")) !=
            QStringLiteral("<default>"))
            return 10;
        const std::function<void(PresetFile&)> writes[] = {
            [](PresetFile& f) { f.WriteString("Station", "8750", "Jazz"); },
            [](PresetFile& f) { f.EraseSection("Station"); },
            [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "9"}}); }};
        for (int i = 0; i < 3; ++i) {
            // Exit code 20, 21 or 22 names the first write that was not refused.
            if (WriteOutcome(Path(), writes[i]) != Refused)
                return 20 + i;
        }
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: an exception; 10: a value was read; 20 + n: write n was not refused";
    // lstat shape and content hash unchanged.
    EXPECT_EQ(Shape(Path()), before);
    EXPECT_EQ(Entries(m_dir.path()), QStringList{"Solvane.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetFileNotPresetsTest, ::testing::Values(
    NotPresetsCase{"Fifo", [](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }},
    NotPresetsCase{"LinkToDevZero",
                   [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    NotPresetsCase{"Folder", [](const QString& path) { return QDir().mkdir(path); }},
    NotPresetsCase{"FileLongerThanPresetsAre",
                   [](const QString& path) {
                       QFile file(path);
                       // One byte past the largest size the reader accepts.
                       const QByteArray bytes = OfSize("[Station]\n8750=Jazz\n", MaxPresetFileBytes + 1);
                       return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder the user may not write holding a "Solvane.cfg" the user may:
// there is no room for a temporary file beside it. Root passes every
// permission check, so the child then becomes the unprivileged user 65534.
struct InPlaceCase {
    const char* name;
    bool fileReadOnly;
    rlim_t sizeLimit;  // 0: none
    std::function<void(PresetFile&)> write;
    int outcome;
    std::optional<QByteArray> after;  // nullopt: the old file stays
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

class PresetFileInPlaceTest : public PresetFileChildTest, public ::testing::WithParamInterface<InPlaceCase> {
protected:
    static constexpr uid_t Nobody = 65534;

    void SetUp() override
    {
        m_folder = m_dir.filePath(QStringLiteral("AppDir"));
        // Made as the test's user; the setup below changes its owner and modes.
        ASSERT_TRUE(QDir().mkdir(m_folder));
        m_path = m_folder + QStringLiteral("/Solvane.cfg");
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Before);
        file.close();
        // 0444 leaves the file readable only, 0644 lets its owner write it.
        const auto fileMode = GetParam().fileReadOnly ? 0444 : 0644;
        ASSERT_EQ(chmod(QFile::encodeName(m_path).constData(), fileMode), 0);
        if (geteuid() == 0) {
            // Under root the file goes to 65534, who writes it in the child; otherwise the test's
            // own user owns it.
            ASSERT_EQ(chown(QFile::encodeName(m_path).constData(), Nobody, Nobody), 0);
        }
        // 0555: no one but root may add an entry, so no temporary file can be made beside the
        // file.
        ASSERT_EQ(chmod(QFile::encodeName(m_folder).constData(), 0555), 0);
        // 0755 lets user 65534 pass through the temporary folder.
        ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    }

    // Gives write permission back, so the temporary folder and its content can be removed.
    void TearDown() override { chmod(QFile::encodeName(m_folder).constData(), 0755); }

    int WriteAsUser(const InPlaceCase& c) const
    {
        return InChild([&]() -> int {
            // Groups first, then group, then user: once the user ID is 65534, the process may no
            // longer change its groups.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
                 setresuid(Nobody, Nobody, Nobody) != 0))
                return OtherError;
            if (c.sizeLimit) {
                // Ignored, so a write past the limit fails with an error the writer sees instead
                // of ending the child.
                std::signal(SIGXFSZ, SIG_IGN);
                LimitFileSize(c.sizeLimit);
            }
            return WriteOutcome(m_path, c.write);
        });
    }

    QByteArray StoredHere() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    // 43 bytes: 10 + 17 + 10 + 6 for its four lines.
    static inline const QByteArray Before = "[LastOne]\nLastChannel=9630\n[Channel]\nNum=9\n";
    QString m_folder;
    QString m_path;
};

TEST_P(PresetFileInPlaceTest, Write)
{
    const InPlaceCase& c = GetParam();
    const int status = WriteAsUser(c);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.outcome);
    EXPECT_EQ(StoredHere(), c.after.value_or(Before));
    // Nothing but the file inside the folder.
    EXPECT_EQ(Entries(m_folder), QStringList{"Solvane.cfg"});
}

// RefusedOnTheWayPutsTheOldBytesBack caps the file at 43 bytes, the old length, so its longer
// replacement fails part way, and the old 43 bytes must be back. ShorterFileLosesItsOldEnd shrinks
// the file to 27 bytes, so the old tail must be cut.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFileInPlaceTest, ::testing::Values(
    InPlaceCase{"WritesInPlace", false, 0,
                [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "8750"); }, 0,
                QByteArray("[LastOne]\nLastChannel=8750\n[Channel]\nNum=9\n")},
    InPlaceCase{"ShorterFileLosesItsOldEnd", false, 0,
                [](PresetFile& f) { f.EraseSection("Channel"); }, 0,
                QByteArray("[LastOne]\nLastChannel=9630\n")},
    InPlaceCase{"RefusedOnTheWayPutsTheOldBytesBack", false, 43,
                [](PresetFile& f) { f.ReplaceSection("Channel", {{"Num", "10"}, {"1", "8750"}, {"2", "8910"}}); }, 1,
                std::nullopt},
    InPlaceCase{"ReadOnlyFileIsRefused", true, 0,
                [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "8750"); }, 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own start-up call: without it the signal of the file-size
// limit ends the process in the middle of the write.
TEST_F(PresetFileChildTest, WritePastTheFileSizeLimitIsAnErrorOnceTheProgramAsksSo)
{
    const QByteArray before("[Channel]\nNum=9\n");
    Store(before);
    const int status = InChild([this, &before] {
        // The default action, so only ReportFileSizeLimitAsError keeps the signal from ending the
        // child.
        std::signal(SIGXFSZ, SIG_DFL);
        ReportFileSizeLimitAsError();
        // Set after ReportFileSizeLimitAsError, so the limit already holds for the write below.
        LimitFileSize(static_cast<rlim_t>(before.size()));
        return WriteOutcome(Path(), [](PresetFile& f) { f.WriteString("LastOne", "LastChannel", "8750"); });
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), Refused);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Entries(m_dir.path()), QStringList{"Solvane.cfg"});
}

// A kill in the middle of a write leaves the temporary file; the start-up
// removes exactly such files and nothing that only looks like one.
TEST_F(PresetFileChildTest, LeftoverOfAKilledWriteIsRemovedAndNothingElse)
{
    const QByteArray before("[Channel]\nNum=9\n");
    Store(before);
    const int status = InChild([this] {
        std::signal(SIGXFSZ, SIG_DFL);
        // The old file is 16 bytes and the new one over 100, so the write passes 64 bytes and
        // SIGXFSZ ends the child part way.
        LimitFileSize(64);
        PresetFile(Path()).WriteString("Station", "8750", QString(100, QLatin1Char('x')));
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not killed on the way";
    // Two entries: Solvane.cfg and the leftover of the killed write.
    ASSERT_EQ(Entries(m_dir.path()).size(), 2) << "the killed write left no temporary file";

    const QDir folder(m_dir.path());
    // Each name differs in one point from Solvane.cfg.<eight lowercase hex digits>.tmp: another
    // base name, upper-case hex, seven or nine digits, a non-hex digit, no dot, a suffix after
    // .tmp, an upper-case .TMP, or no digits at all.
    const QStringList others{"Other.cfg.0123abcd.tmp",   "Solvane.cfg.0123ABCD.tmp",  "Solvane.cfg.0123abcd.tmp.old",
                             "Solvane.cfg.0123abc.tmp",  "Solvane.cfg.0123abcde.tmp", "Solvane.cfg.0123abcg.tmp",
                             "Solvane.cfgx0123abcd.tmp", "Solvane.cfg.0123abcd.TMP",  "Solvane.cfg.backup",
                             "target.txt"};
    for (const QString& name : others) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
    }
    // A folder and a link that match the form exactly must both stay.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Solvane.cfg.89abcdef.tmp/inside")));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("target.txt")),
                            folder.filePath(QStringLiteral("Solvane.cfg.fedcba98.tmp"))));

    RemoveLeftoverTemporaryFiles(Path());

    QStringList expected = others;
    // The leftover is the one entry expected to go.
    expected << "Solvane.cfg" << "Solvane.cfg.89abcdef.tmp" << "Solvane.cfg.fedcba98.tmp";
    expected.sort();
    QStringList left = Entries(m_dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Stored(), before);
    QFile target(folder.filePath(QStringLiteral("target.txt")));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // The link's target keeps its bytes, so the link was not followed.
    EXPECT_EQ(target.readAll(), QByteArray("keep\n"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Solvane.cfg.89abcdef.tmp/inside"))));
}

} // namespace
