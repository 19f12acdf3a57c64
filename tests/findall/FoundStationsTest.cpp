/*
 * Tests how scan results are merged into the channel list and how the two choices are described to
 * the user. ChannelsWithFound takes the stored channels, the stations found, a Replace or Add
 * choice and a cap of 60. FoundChoicesText describes both outcomes for the same inputs. The
 * helpers build found lists with empty names and bands of channels spaced 10 apart, and a
 * parameterised suite runs each MergeCase through the merge.
 */
#include "findall/FoundStations.h"
#include "findall/FoundStationsDialog.h"

#include <gtest/gtest.h>

namespace {

QList<FoundStation> Found(std::initializer_list<int> frequencies)
{
    QList<FoundStation> found;
    for (int frequency : frequencies)
        found.append({frequency, QString()});
    return found;
}

// Gives count channels, each 10 above the one before: Band(8800, 3) is {8800, 8810, 8820}, and
// Band(8800, 60) ends at 9390.
QList<int> Band(int first, int count)
{
    QList<int> channels;
    for (int k = 0; k < count; ++k)
        channels << first + 10 * k;
    return channels;
}

struct MergeCase {
    const char* name;
    QList<int> channels;
    QList<FoundStation> found;
    FoundUse use;
    QList<int> expected;
};

class ChannelsWithFoundTest : public testing::TestWithParam<MergeCase> {};

TEST_P(ChannelsWithFoundTest, Merges)
{
    const MergeCase& merge = GetParam();
    EXPECT_EQ(ChannelsWithFound(merge.channels, merge.found, merge.use, 60), merge.expected);
}

// In the Add case, 9000 and 9640 are already stored, so only 8800 and 10100 are appended, in the
// order they were found. In AddStopsAtSixty, 58 stored channels leave room for two, so 8750 and
// 8760 go in and 8770 and 8780 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChannelsWithFoundTest,
    testing::Values(
        MergeCase{"ReplaceTakesTheStationsFound", {8750, 9640}, Found({8800, 9000}), FoundUse::Replace, {8800, 9000}},
        MergeCase{"AddPutsTheNewOnesAfterAndSkipsThoseStored",
                  {9640, 8750, 9000},
                  Found({8800, 9000, 9640, 10100}),
                  FoundUse::Add,
                  {9640, 8750, 9000, 8800, 10100}},
        MergeCase{"AddStopsAtSixty", Band(8800, 58), Found({8750, 8760, 8770, 8780}), FoundUse::Add,
                  Band(8800, 58) + QList<int>{8750, 8760}},
        MergeCase{"AddToAFullListAddsNothing", Band(8800, 60), Found({8750}), FoundUse::Add, Band(8800, 60)}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// Seventy stations run from 8750 to 9440. Replace drops the stored 9000 and is expected to keep
// the first 60 found, 8750 to 9340, which in this ascending input are also the lowest.
TEST(ChannelsWithFoundCap, ReplaceKeepsTheLowestSixty)
{
    QList<FoundStation> found;
    for (int frequency : Band(8750, 70))
        found.append({frequency, QString()});
    EXPECT_EQ(ChannelsWithFound({9000}, found, FoundUse::Replace, 60), Band(8750, 60));
}

// In the first case, 9640 is already stored, so 2 of the 3 found are new. In the second case, 59
// stored channels leave room for one of the three, so 2 are left out.
TEST(FoundChoicesText, SaysWhatEachChoiceDoesAndWhatIsLeftOut)
{
    EXPECT_EQ(FoundChoicesText(Found({8800, 9000, 9640}), {9640, 8750}, 60),
              QStringLiteral("Replace: the channel list becomes the 3 stations found.\n"
                             "Add: 2 stations go after the 2 channels, 1 already stored."));
    EXPECT_EQ(FoundChoicesText(Found({8750, 8760, 8770}), Band(8800, 59), 60),
              QStringLiteral("Replace: the channel list becomes the 3 stations found.\n"
                             "Add: 1 station goes after the 59 channels, 2 left out: the radio keeps 60 channels."));
}

} // namespace
