/*
 * Tests the station list CSV reader and writer against an 87.50 to 108.00 MHz band. A good file
 * must give exactly its listed rows and no problems. A bad file must give no rows at all, and
 * exactly the listed problems in order, each matched by its line and a piece of its text. A last
 * test exports rows covering awkward names and reads them back unchanged.
 */
#include "presets/StationListCsv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The band is in hundredths of a megahertz, the unit the rows hold: "87.50" reads as 8750 and
// "108.00" as 10800. So TrailingZeroDecimalsAndBandEdges lands on both edges, and OutsideTheBand's
// 87.40 and 108.10 each fall one step outside.
constexpr int BandLow = 8750;
constexpr int BandHigh = 10800;

struct GoodCase {
    const char* name;
    QByteArray file;
    QList<StationRow> rows;
};

void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class StationCsvGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(StationCsvGoodTest, ReadsTheChannelsInOrder)
{
    // Each problem on a good file is reported with its line, so a failure shows why rows went
    // missing. The rows are then compared as a whole list, so their order counts too.
    const StationCsvReading reading = ReadStationListCsv(GetParam().file, BandLow, BandHigh);
    for (const StationCsvProblem& problem : reading.problems)
        ADD_FAILURE() << "line " << problem.line << ": " << problem.what.toStdString();
    EXPECT_EQ(reading.rows, GetParam().rows);
}

// Worked numbers: "98.3" has one decimal and gives 9830, and "104" has none and gives 10400. The
// second file lists channel 2 before channel 1, yet the expected rows come in channel order.
INSTANTIATE_TEST_SUITE_P(Files, StationCsvGoodTest, ::testing::Values(
    GoodCase{"PlainCrLf", "channel,frequency_mhz,name\r\n1,87.50,Jazz\r\n2,107.90,\r\n",
             {{1, 8750, "Jazz"}, {2, 10790, ""}}},
    GoodCase{"HeaderAnyCaseOneDecimalNoEndingLineBreak",
             "Channel , Frequency_MHz,NAME\n2,98.3,City Radio\n1,104,x", {{1, 10400, "x"}, {2, 9830, "City Radio"}}},
    GoodCase{"QuotedNamesKeepCommasQuotesAndBlanks",
             "channel,frequency_mhz,name\n1,88.00,\"Rock, Pop\"\n2,88.10,\"The \"\"Best\"\" FM\"\n3,88.20,\" Edge \"\n",
             {{1, 8800, "Rock, Pop"}, {2, 8810, "The \"Best\" FM"}, {3, 8820, " Edge "}}},
    GoodCase{"QuotedLineBreakCountsLines", "channel,frequency_mhz,name\n1,88.00,\"two\nlines\"\n2,89.00,B\n",
             {{1, 8800, "two\nlines"}, {2, 8900, "B"}}},
    GoodCase{"ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF" "channel,frequency_mhz,name\n\n1,87.50,\xC3\x9C" "ber\n\n",
             {{1, 8750, QString::fromUtf8("\xC3\x9C" "ber")}}},
    GoodCase{"TrailingZeroDecimalsAndBandEdges", "channel,frequency_mhz,name\n1,87.500,Low\n2,108.00,High\n",
             {{1, 8750, "Low"}, {2, 10800, "High"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray file;
    // Each expected problem: its line and a part of its text.
    std::vector<std::pair<int, const char*>> problems;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class StationCsvBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(StationCsvBadTest, NamesEveryWrongLineAndHandsBackNothing)
{
    const StationCsvReading reading = ReadStationListCsv(GetParam().file, BandLow, BandHigh);
    EXPECT_TRUE(reading.rows.isEmpty());
    // The count is asserted first, so reading.problems[i] in the loop stays in range. A missing or
    // extra problem stops the test here instead of shifting every later comparison.
    ASSERT_EQ(reading.problems.size(), static_cast<qsizetype>(GetParam().problems.size()));
    for (std::size_t i = 0; i < GetParam().problems.size(); ++i) {
        const auto& [line, text] = GetParam().problems[i];
        EXPECT_EQ(reading.problems[i].line, line) << i;
        EXPECT_TRUE(reading.problems[i].what.contains(QLatin1String(text)))
            << reading.problems[i].what.toStdString() << " lacks " << text;
    }
}

QByteArray SixtyOneChannels()
{
    QByteArray file = "channel,frequency_mhz,name\n";
    for (int channel = 1; channel <= 61; ++channel)
        file += QByteArray::number(channel) + ",90.00,\n";
    return file;
}

// "2,87,50,B" splits into 4 fields, so it is reported as a field count and not as a number. The
// same comma inside quotes stays one field and fails as a number instead.
INSTANTIATE_TEST_SUITE_P(Files, StationCsvBadTest, ::testing::Values(
    BadCase{"NoHeader", "1,87.50,Jazz\n", {{1, "first line"}}},
    BadCase{"Empty", "", {{1, "first line"}}},
    BadCase{"OnlyTheHeader", "channel,frequency_mhz,name\n", {{0, "no channel"}}},
    BadCase{"NotNumbers", "channel,frequency_mhz,name\none,87.50,A\n2,87,50,B\n3,8x.5,C\n",
            {{2, "\"one\" is not a number"}, {3, "4 fields"}, {4, "\"8x.5\" is not a number"}}},
    BadCase{"DecimalCommaInQuotes", "channel,frequency_mhz,name\n1,\"87,50\",A\n", {{2, "not a number"}}},
    BadCase{"OutsideTheBand", "channel,frequency_mhz,name\n1,87.40,A\n2,108.10,B\n",
            {{2, "outside the band, 87.50 to 108.00"}, {3, "108.10 MHz is outside"}}},
    BadCase{"TooManyDecimals", "channel,frequency_mhz,name\n1,98.305,A\n", {{2, "more than two decimals"}}},
    BadCase{"ChannelOutOfRangeAndTwice", "channel,frequency_mhz,name\n0,90.00,A\n61,90.00,B\n1,90.00,C\n1,91.00,D\n",
            {{2, "channel 0 is outside 1 to 60"}, {3, "channel 61 is outside"}, {5, "already on line 4"}}},
    BadCase{"Gap", "channel,frequency_mhz,name\n1,90.00,A\n3,91.00,B\n", {{0, "channel 2 is missing"}}},
    BadCase{"MoreThanSixty", SixtyOneChannels(), {{62, "more than 60 channels"}}},
    BadCase{"UnclosedQuote", "channel,frequency_mhz,name\n1,90.00,\"A\n", {{2, "not closed"}}},
    BadCase{"NotUtf8", "channel,frequency_mhz,name\n1,90.00,Caf\xE9\n", {{0, "not UTF-8"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationCsvRoundTripTest, ExportReadsBackExactly)
{
    // These names cover a comma, embedded quotes, non-Latin UTF-8, an empty name, blanks at both
    // ends and single quotes. Each of them must survive the export unchanged.
    const QList<StationRow> rows{
        {1, 8750, "Jazz"},
        {2, 8910, "Rock, Pop & \"More\""},
        {3, 9630, QString::fromUtf8("\xD0\xA0\xD0\xB0\xD0\xB4\xD0\xB8\xD0\xBE \xE6\x9D\xB1\xE4\xBA\xAC")},
        {4, 10790, ""},
        {5, 10800, " lead and trail "},
        {6, 9000, "'single'"},
    };
    const QByteArray file = StationListCsv(rows);
    // The export writes CRLF lines and two decimals (8910 as "89.10"). It quotes the name with a
    // comma and quotes, doubling the inner quotes, while "Jazz" stays bare.
    EXPECT_TRUE(file.startsWith("channel,frequency_mhz,name\r\n1,87.50,Jazz\r\n2,89.10,\"Rock, Pop & \"\"More\"\"\"\r\n"))
        << file.toStdString();
    const StationCsvReading reading = ReadStationListCsv(file, BandLow, BandHigh);
    EXPECT_TRUE(reading.problems.isEmpty());
    EXPECT_EQ(reading.rows, rows);
}

} // namespace
