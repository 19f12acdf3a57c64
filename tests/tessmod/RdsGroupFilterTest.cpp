/*
 * Tests RdsGroupFilter and RdsName by feeding them block runs built with the RdsSamples helpers.
 * The filter cases push blocks one at a time and compare the concatenation of the whole groups
 * that Add returns with an expected run, field by field. The name cases check when Text shows a
 * name, which is only after a round of four segments. Other tests check that RadioText is kept
 * only when whole, that ProgrammeId and ProgrammeType are kept, and what Reset forgets. Each
 * parameter row holds lambdas, so its blocks are built fresh when the test runs.
 */
#include "RdsSamples.h"
#include "v4l2/RdsGroupFilter.h"
#include "v4l2/RdsName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// One PI for every group built here; RdsGroup puts it in block A and, in version B groups, in
// block C' too.
constexpr std::uint16_t Pi = 0xd3c2;

// Concatenates the parts in argument order; an empty list gives an empty run.
RdsBlocks Joined(std::initializer_list<RdsBlocks> parts)
{
    RdsBlocks blocks;
    for (const RdsBlocks& part : parts)
        blocks.insert(blocks.end(), part.begin(), part.end());
    return blocks;
}

// Copies count blocks starting at from, with no bounds check, so from + count must not pass the
// end; Slice(Name, 3, 1) is Name's block D alone.
RdsBlocks Slice(const RdsBlocks& blocks, std::size_t from, std::size_t count)
{
    return RdsBlocks(blocks.begin() + static_cast<std::ptrdiff_t>(from),
                     blocks.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Takes the run by value, so the caller's copy stays clean; the flag is ORed into the block field
// beside the block's id bits.
RdsBlocks Flagged(RdsBlocks blocks, std::size_t index, std::uint8_t flag)
{
    blocks[index].block |= flag;
    return blocks;
}

// received is what the tuner delivers, passed is the run expected out of the filter, in order.
struct FilterCase {
    const char* name;
    std::function<RdsBlocks()> received;
    std::function<RdsBlocks()> passed;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const FilterCase& row, std::ostream* os)
{
    *os << row.name;
}

class RdsGroupFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(RdsGroupFilterTest, PassesWholeGroupsOfTheRadiosTypesOnly)
{
    RdsGroupFilter filter;
    RdsBlocks passed;
    for (const v4l2_rds_data& block : GetParam().received()) {
        if (const std::optional<RdsGroupFilter::Group> group = filter.Add(block))
            passed.insert(passed.end(), group->begin(), group->end());
    }
    const RdsBlocks expected = GetParam().passed();
    // Sizes are checked first so that the three-iterator std::equal cannot read past expected.
    ASSERT_EQ(passed.size(), expected.size());
    // v4l2_rds_data is a C struct with no operator==, so its three fields are compared one by one.
    const auto same = [](const v4l2_rds_data& a, const v4l2_rds_data& b) {
        return a.lsb == b.lsb && a.msb == b.msb && a.block == b.block;
    };
    EXPECT_TRUE(std::equal(passed.begin(), passed.end(), expected.begin(), same));
}

// A single version A type 0 group with segment bits 1, used as the clean group that must pass
// after the damaged ones.
const RdsBlocks Name = RdsGroup(Pi, 0, false, 1, 0xe201, 0x4c56);
// Version B puts the PI in C', so the 0 given for c goes unused.
const RdsBlocks NameB = RdsGroup(Pi, 0, true, 1, 0, 0x4c56);

// Besides types and damage, the rows cover sequencing. A, B, D with C missing is dropped, and the
// next whole Name passes. A block A after A, B, C starts a new group, so only NameB comes out. A
// run that begins at C waits for a block A before anything passes.
INSTANTIATE_TEST_SUITE_P(
    Groups, RdsGroupFilterTest,
    testing::Values(
        FilterCase{"NameInVersionA", [] { return RdsNameGroups(Pi, "SOLVANE"); },
                   [] { return RdsNameGroups(Pi, "SOLVANE"); }},
        FilterCase{"NameInVersionBWithBlockCPrime", [] { return RdsNameGroups(Pi, "SOLVANE", true); },
                   [] { return RdsNameGroups(Pi, "SOLVANE", true); }},
        FilterCase{"RadioTextInBothVersions",
                   [] { return Joined({RdsRadioTextGroups(Pi, "news at ten"), RdsRadioTextGroups(Pi, "jazz", true)}); },
                   [] { return Joined({RdsRadioTextGroups(Pi, "news at ten"), RdsRadioTextGroups(Pi, "jazz", true)}); }},
        FilterCase{"TrafficMessageNeverPasses",
                   [] { return Joined({RdsLongTrafficMessage(Pi), Name}); }, [] { return Name; }},
        FilterCase{"OtherNetworksNeverPass", [] { return Joined({RdsOtherNetworks(Pi, 21), Name}); },
                   [] { return Name; }},
        FilterCase{"OtherTypesNeverPass",
                   [] {
                       // One version A and one version B group of every type except 0, 2, 8 and 14
                       // (which have rows of their own), 24 groups in all, and none may pass.
                       RdsBlocks blocks;
                       for (int type : {1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15}) {
                           for (bool versionB : {false, true})
                               blocks = Joined({blocks, RdsGroup(Pi, type, versionB, 3, 0xcd46, 0xcd46)});
                       }
                       return blocks;
                   },
                   [] { return RdsBlocks{}; }},
        FilterCase{"ErrorInAnyBlockDropsItsGroup",
                   [] {
                       // Four copies of Name, each with the error flag on a different block, so
                       // that each position in turn must drop its whole group; only the clean
                       // NameB after them comes out.
                       return Joined({Flagged(Name, 0, V4L2_RDS_BLOCK_ERROR), Flagged(Name, 1, V4L2_RDS_BLOCK_ERROR),
                                      Flagged(Name, 2, V4L2_RDS_BLOCK_ERROR), Flagged(Name, 3, V4L2_RDS_BLOCK_ERROR),
                                      NameB});
                   },
                   [] { return NameB; }},
        FilterCase{"InvalidBlockDropsItsGroup",
                   [] { return Joined({Flagged(Name, 2, V4L2_RDS_BLOCK_INVALID), Name}); }, [] { return Name; }},
        FilterCase{"CorrectedBlocksCount", [] { return Flagged(Name, 3, V4L2_RDS_BLOCK_CORRECTED); },
                   [] { return Flagged(Name, 3, V4L2_RDS_BLOCK_CORRECTED); }},
        FilterCase{"MissingBlockDropsItsGroup",
                   [] { return Joined({Slice(Name, 0, 2), Slice(Name, 3, 1), Slice(Name, 0, 3), Slice(Name, 3, 1)}); },
                   [] { return Name; }},
        FilterCase{"BlockAOutOfTurnBeginsTheNextGroup",
                   [] { return Joined({Slice(Name, 0, 3), NameB}); }, [] { return NameB; }},
        FilterCase{"ReceptionStartingInsideAGroupWaitsForBlockA",
                   [] { return Joined({Slice(Name, 2, 2), Slice(Name, 1, 3), NameB}); }, [] { return NameB; }}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(RdsNameTest, HostileGroupsNeverReachTheDecoderWhileTheNameDoes)
{
    RdsName name;
    // Hostile groups surround the name. The name's eight groups (two rounds of four segments) must
    // be the only ones decoded, with none of types 8 or 14.
    for (const RdsBlocks& blocks : {RdsLongTrafficMessage(Pi), RdsOtherNetworks(Pi, 21), RdsNameGroups(Pi, "SOLVANE"),
                                    RdsLongTrafficMessage(Pi)}) {
        for (const v4l2_rds_data& block : blocks)
            name.Add(block);
    }
    EXPECT_EQ(name.Text(), "SOLVANE");
    EXPECT_EQ(name.GroupsDecoded(0), 8u);
    EXPECT_EQ(name.GroupsDecoded(8), 0u);
    EXPECT_EQ(name.GroupsDecoded(14), 0u);
}

// A round of the name's four segments, each once; group k of it is its
// blocks 4k to 4k + 3.
RdsBlocks Round(std::string_view text)
{
    // RdsNameGroups sends each of the four segments in two rounds, 32 blocks in all; the first 16
    // are one round.
    return Slice(RdsNameGroups(Pi, text), 0, 16);
}

struct NameCase {
    const char* name;
    std::function<RdsBlocks()> received;
    // The Text expected after the run; an empty string means no name is shown yet.
    const char* shown;
};

void PrintTo(const NameCase& row, std::ostream* os)
{
    *os << row.name;
}

class RdsNameRoundTest : public testing::TestWithParam<NameCase> {};

TEST_P(RdsNameRoundTest, ShowsTheNameAfterOneCleanRoundOrTwoOthers)
{
    RdsName name;
    for (const v4l2_rds_data& block : GetParam().received())
        name.Add(block);
    EXPECT_EQ(name.Text(), GetParam().shown);
}

// Index 7 is block D of group 1, so a corrected block there holds segment 1 back until a clean
// repeat. Index 9 is block B of group 2, so an error there drops segment 2 and breaks the round.
// Segments 2, 3 then 0, 1 are no round. Segments 0, 1 followed by a full round 0 to 3 show the
// name.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RdsNameRoundTest,
    testing::Values(
        NameCase{"OneCleanRound", [] { return Round("SOLVANE"); }, "SOLVANE"},
        NameCase{"OneCleanRoundInVersionB", [] { return Slice(RdsNameGroups(Pi, "SOLVANE", true), 0, 16); },
                 "SOLVANE"},
        NameCase{"CorrectedBlockWaitsForTheNextRound",
                 [] { return Flagged(Round("SOLVANE"), 7, V4L2_RDS_BLOCK_CORRECTED); }, ""},
        NameCase{"CorrectedRoundThenItsRepeat",
                 [] { return Joined({Flagged(Round("SOLVANE"), 7, V4L2_RDS_BLOCK_CORRECTED), Round("SOLVANE")}); },
                 "SOLVANE"},
        NameCase{"DamagedGroupBreaksTheRound",
                 [] { return Flagged(Round("SOLVANE"), 9, V4L2_RDS_BLOCK_ERROR); }, ""},
        NameCase{"SegmentsOutOfOrderAreNoRound",
                 [] { return Joined({Slice(Round("SOLVANE"), 8, 8), Slice(Round("SOLVANE"), 0, 8)}); }, ""},
        NameCase{"RoundBegunAgainAfterARepeatedSegment",
                 [] { return Joined({Slice(Round("SOLVANE"), 0, 8), Round("SOLVANE")}); }, "SOLVANE"},
        NameCase{"NewNameReplacesTheOld", [] { return Joined({RdsNameGroups(Pi, "SOLVANE"), Round("JAZZ")}); },
                 "JAZZ"},
        NameCase{"OtherGroupsBetweenSegmentsKeepTheRound",
                 [] {
                     const RdsBlocks round = Round("SOLVANE");
                     // RadioText groups arrive between segments 1 and 2, and the round must still
                     // complete.
                     return Joined({Slice(round, 0, 8), RdsRadioTextGroups(Pi, "news"), Slice(round, 8, 8)});
                 },
                 "SOLVANE"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(RdsNameTest, ResetForgetsAGroupBegunBeforeTheRetune)
{
    const RdsBlocks first = RdsNameGroups(Pi, "SOLVANE");
    RdsName name;
    for (const v4l2_rds_data& block : Slice(first, 0, 2))
        name.Add(block);
    name.Reset();
    // Only blocks C and D of the first group come after the Reset; without the block A that Reset
    // forgot, they form no group.
    for (const v4l2_rds_data& block : Slice(first, 2, 2))
        name.Add(block);
    EXPECT_EQ(name.GroupsDecoded(0), 0u);
}

// Block B carries the programme type in bits 9 to 5.
RdsBlocks WithProgrammeType(RdsBlocks blocks, int type)
{
    // Sets the programme type in block B of every group, alongside what is there. This relies on
    // RdsGroup leaving bits 9 to 5 at 0; for type 10 it ORs in 0x140.
    for (v4l2_rds_data& block : blocks) {
        // The mask is needed because the sample blocks carry the id in the received-id bits as
        // well.
        if ((block.block & V4L2_RDS_BLOCK_MSK) == V4L2_RDS_BLOCK_B) {
            const int word = (block.msb << 8 | block.lsb) | type << 5;
            block.msb = static_cast<__u8>(word >> 8);
            block.lsb = static_cast<__u8>(word & 0xff);
        }
    }
    return blocks;
}

// radioText is what RadioText must return after the run, with an empty string when no text is
// whole.
struct TextCase {
    const char* name;
    std::function<RdsBlocks()> received;
    const char* radioText;
};

void PrintTo(const TextCase& row, std::ostream* os)
{
    *os << row.name;
}

class RdsRadioTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RdsRadioTextTest, KeepsAWholeRadioTextOnly)
{
    RdsName name;
    for (const v4l2_rds_data& block : GetParam().received())
        name.Add(block);
    EXPECT_EQ(name.RadioText(), GetParam().radioText);
}

// Version A carries four characters a group and version B two, each text ended by a carriage
// return and padded with blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, RdsRadioTextTest,
    testing::Values(
        TextCase{"VersionA", [] { return RdsRadioTextGroups(Pi, "Jazz till midnight"); }, "Jazz till midnight"},
        TextCase{"VersionB", [] { return RdsRadioTextGroups(Pi, "Jazz", true); }, "Jazz"},
        TextCase{"LastGroupMissing",
                 [] {
                     // "Jazz till midnight" plus the carriage return is 19 characters, padded to
                     // 20, so five groups. Dropping the last 4 blocks loses the group that carries
                     // "ht", the return and a blank, so no text is whole.
                     const RdsBlocks text = RdsRadioTextGroups(Pi, "Jazz till midnight");
                     return Slice(text, 0, text.size() - 4);
                 },
                 ""},
        TextCase{"ControlCharacterShownAsQuestionMark",
                 [] { return RdsRadioTextGroups(Pi, std::string_view("Jazz\x07 now", 9)); }, "Jazz? now"},
        TextCase{"BlanksAtTheEndsDropped", [] { return RdsRadioTextGroups(Pi, "  News   "); }, "News"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The station's identity is kept beside its name for the station list, once
// it came alike twice, and forgotten with the station.
TEST(RdsNameTest, KeepsTheStationsIdentityUntilReset)
{
    RdsName name;
    // Before any group, both are empty optionals.
    EXPECT_FALSE(name.ProgrammeId());
    EXPECT_FALSE(name.ProgrammeType());
    for (const v4l2_rds_data& block : WithProgrammeType(RdsNameGroups(Pi, "SOLVANE"), 10))
        name.Add(block);
    // Both are known after the name groups, whose blocks A and B repeat many times alike.
    EXPECT_EQ(name.ProgrammeId(), Pi);
    EXPECT_EQ(name.ProgrammeType(), 10);

    for (const v4l2_rds_data& block : RdsRadioTextGroups(Pi, "Jazz"))
        name.Add(block);
    // Reset clears the RadioText taken in just before it, as well as the identity.
    name.Reset();
    EXPECT_FALSE(name.ProgrammeId());
    EXPECT_FALSE(name.ProgrammeType());
    EXPECT_EQ(name.RadioText(), "");
}

// The station tuned before named itself; the new one's first segments
// must not finish the old one's round.
TEST(RdsNameTest, ResetForgetsTheNameAndARoundBegun)
{
    RdsName name;
    // A full round of SOLVANE, then segments 0 and 1 of OLDNAME; after Reset, NEWNAME's segments 2
    // and 3 must not complete that half round.
    for (const v4l2_rds_data& block : Joined({Round("SOLVANE"), Slice(Round("OLDNAME"), 0, 8)}))
        name.Add(block);
    name.Reset();
    EXPECT_EQ(name.Text(), "");
    for (const v4l2_rds_data& block : Slice(Round("NEWNAME"), 8, 8))
        name.Add(block);
    EXPECT_EQ(name.Text(), "");
}

}
