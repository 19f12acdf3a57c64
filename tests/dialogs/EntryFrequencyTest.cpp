/*
 * Checks the pure helpers behind the channel-entry field and the channel list. EntryFieldValue
 * turns a masked field text such as "_87.50" into a five-position value. ParseEntryFrequency reads
 * that value as a frequency in 10 kHz units, and EntryFieldText goes the other way.
 * EntryValueForPoint rearranges a value when a point is typed. The list helpers give row texts,
 * row heights, channel numbers and page counts for pages of ten rows.
 */
#include "dialogs/EntryFrequency.h"
#include "dialogs/ListRows.h"

#include <gtest/gtest.h>

namespace {

// What the masked field shows, as its value and as 10 kHz units.
struct Shown {
    // Printed by PrintTo and used as the parameter's name suffix by the instantiation's lambda.
    const char* name;
    // Masked text with '_' for each blank digit and a point after the third position; "87.5" lacks
    // the mask and yields an empty value.
    const char* shown;
    const char* value;
    int frequency;
};

void PrintTo(const Shown& row, std::ostream* out)
{
    *out << row.name;
}

class EntryFieldTest : public ::testing::TestWithParam<Shown> {};

TEST_P(EntryFieldTest, ReadsTheFiveDigitPositionsWithBlanks)
{
    const Shown& row = GetParam();
    const QString value = EntryFieldValue(QString::fromLatin1(row.shown), QLatin1Char('_'));
    EXPECT_EQ(value, QString::fromLatin1(row.value));
    // Blanks read as zeros: " 87  " is 08700, so 8700, while "87   " is 87000 and "1 79 " is
    // 10790.
    EXPECT_EQ(ParseEntryFrequency(value), row.frequency);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EntryFieldTest,
    ::testing::Values(Shown{"FirstPositionEmpty", "_87.50", " 8750", 8750},
                      Shown{"AllFilled", "107.90", "10790", 10790},
                      Shown{"LeadingZero", "096.30", "09630", 9630},
                      Shown{"Empty", "___.__", "     ", 0},
                      Shown{"OnlyTwoDigits", "87_.__", "87   ", 87000},
                      Shown{"DecimalsMissing", "_87.__", " 87  ", 8700},
                      Shown{"GapInside", "1_7.9_", "1 79 ", 10790},
                      Shown{"NotMasked", "87.5", "", 0}),
    [](const ::testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

// A typed point or comma puts the digits typed so far before the point.
TEST(EntryValueForPointTest, RightAlignsTheDigitsBeforeThePoint)
{
    // The first three positions form the whole part: its digits are pushed right and the two
    // decimals stay. So "1 7 5" becomes " 17 5" and "87 50" becomes " 8750", while an empty value
    // becomes five blanks.
    const struct {
        const char* value;
        const char* after;
    } rows[] = {{"88   ", " 88  "}, {"8    ", "  8  "},  {"101  ", "101  "}, {"     ", "     "},
                {"1 7 5", " 17 5"}, {"87 50", " 8750"},  {"   50", "   50"}, {"", "     "}};
    for (const auto& row : rows)
        EXPECT_EQ(EntryValueForPoint(QString::fromLatin1(row.value)), QString::fromLatin1(row.after)) << row.value;
}

TEST(ParseEntryFrequencyTest, FillsShortValuesWithZerosOnTheRight)
{
    // An empty value gives 0, the same as an all-blank field.
    EXPECT_EQ(ParseEntryFrequency(QString()), 0);
    EXPECT_EQ(ParseEntryFrequency(QStringLiteral("87")), 87000);
    EXPECT_EQ(ParseEntryFrequency(QStringLiteral("1079")), 10790);
}

TEST(ParseEntryFrequencyTest, AnythingButDigitsAndBlanksLiesBelowEveryBand)
{
    // A letter, a sign or more digits than the five positions all give -1.
    EXPECT_EQ(ParseEntryFrequency(QStringLiteral("87a50")), -1);
    EXPECT_EQ(ParseEntryFrequency(QStringLiteral("-8750")), -1);
    EXPECT_EQ(ParseEntryFrequency(QStringLiteral("99999999999")), -1);
}

TEST(EntryFieldTextTest, FourDigitFrequenciesGetOneLeadingBlank)
{
    EXPECT_EQ(EntryFieldText(8750), QStringLiteral(" 8750"));
    EXPECT_EQ(EntryFieldText(10790), QStringLiteral("10790"));
    // The leading blank parses as zero, so the text round-trips to 8750.
    EXPECT_EQ(ParseEntryFrequency(EntryFieldText(8750)), 8750);
}

TEST(ListRowsTest, TextsLineUpOnTheRight)
{
    // A one-digit number gets two leading blanks and a four-digit frequency also two, while 107.90
    // gets none; the separator is whichever character is passed.
    EXPECT_EQ(ListNumberText(7), QStringLiteral("  7"));
    EXPECT_EQ(ListNumberText(17), QStringLiteral("17"));
    EXPECT_EQ(ListFrequencyText(8750, QLatin1Char('.')), QStringLiteral("  87.50"));
    EXPECT_EQ(ListFrequencyText(10790, QLatin1Char('.')), QStringLiteral("107.90"));
    EXPECT_EQ(ListFrequencyText(8750, QLatin1Char(',')), QStringLiteral("  87,50"));
}

TEST(ListRowsTest, RowsStandEighteenPixelsApart)
{
    // Positions repeat every ten rows: row 13 sits where row 3 does, 63 + 2 × 18 = 99, and rows 10
    // and 20 both take 63 + 9 × 18 = 225.
    EXPECT_EQ(ListRowTextTop(1), 63);
    EXPECT_EQ(ListRowTextTop(13), 99);
    EXPECT_EQ(ListRowTextTop(10), 225);
    EXPECT_EQ(ListRowTextTop(20), 225);
    // Each bar starts two pixels above its row's text: 61, 97, 223.
    EXPECT_EQ(ListRowBarTop(1), 61);
    EXPECT_EQ(ListRowBarTop(3), 97);
    EXPECT_EQ(ListRowBarTop(10), 223);
    // Page 2, row 3 is channel (2 − 1) × 10 + 3 = 13.
    EXPECT_EQ(ListChannelOfRow(2, 3), 13);
}

TEST(ListRowsTest, PagesRoundUp)
{
    // Ten rows per page, rounded up: 11 channels need 2 pages, 25 need 3 and 60 exactly 6.
    EXPECT_EQ(ListPageCountFor(9), 1);
    EXPECT_EQ(ListPageCountFor(10), 1);
    EXPECT_EQ(ListPageCountFor(11), 2);
    EXPECT_EQ(ListPageCountFor(25), 3);
    EXPECT_EQ(ListPageCountFor(60), 6);
}

} // namespace
