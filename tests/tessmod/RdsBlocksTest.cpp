#include "sdr/RdsBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The offset words of A, B, C, D and C' as the RDS standard lists them.
constexpr std::array<std::uint16_t, 5> Offsets = {0x0FC, 0x198, 0x168, 0x1B4, 0x350};
constexpr std::uint32_t Generator = 0x5B9;

// A block as a transmitter sends it: the data, and the check word computed
// by long division, plus the place's offset word.
std::uint32_t Encode(std::uint16_t data, unsigned offset)
{
    std::uint32_t remainder = static_cast<std::uint32_t>(data) << 10;
    for (int bit = 25; bit >= 10; --bit) {
        if (remainder & (1u << bit))
            remainder ^= Generator << (bit - 10);
    }
    return (static_cast<std::uint32_t>(data) << 10) | (remainder ^ Offsets[offset]);
}

constexpr std::array<std::uint16_t, 4> Group = {0xD342, 0x0408, 0xE0CD, 0x414C};

void Send(std::uint32_t block, std::vector<std::uint8_t>& bits)
{
    for (int bit = 25; bit >= 0; --bit)
        bits.push_back((block >> bit) & 1);
}

// Groups in a row (block C as C' when asked), after a few bits of noise
// that put the first block anywhere in the stream.
std::vector<std::uint8_t> Stream(unsigned groups, unsigned leading, bool cPrime = false)
{
    std::vector<std::uint8_t> bits;
    std::mt19937 random(leading);
    for (unsigned i = 0; i < leading; ++i)
        bits.push_back(random() & 1);
    for (unsigned g = 0; g < groups; ++g) {
        for (unsigned place = 0; place < 4; ++place)
            Send(Encode(Group[place], place == 2 && cPrime ? 4 : place), bits);
    }
    return bits;
}

std::vector<v4l2_rds_data> Decode(const std::vector<std::uint8_t>& bits)
{
    RdsBlocks decoder;
    std::vector<v4l2_rds_data> blocks;
    for (const std::uint8_t bit : bits)
        decoder.Add(bit, blocks);
    return blocks;
}

std::uint16_t Data(const v4l2_rds_data& block)
{
    return static_cast<std::uint16_t>(block.msb << 8 | block.lsb);
}

TEST(RdsBlocks, FindsTheBlocksWhereverTheStreamStarts)
{
    for (const unsigned leading : {0u, 7u, 25u, 60u}) {
        SCOPED_TRACE(leading);
        const std::vector<v4l2_rds_data> blocks = Decode(Stream(6, leading));
        // Step is found on the second block seen in its place.
        ASSERT_GE(blocks.size(), 20u);
        for (const v4l2_rds_data& block : blocks) {
            const unsigned place = block.block & V4L2_RDS_BLOCK_MSK;
            ASSERT_LT(place, 4u);
            EXPECT_EQ(Data(block), Group[place]);
            EXPECT_EQ(block.block & (V4L2_RDS_BLOCK_ERROR | V4L2_RDS_BLOCK_CORRECTED), 0);
            EXPECT_EQ((block.block >> 3) & V4L2_RDS_BLOCK_MSK, place);
        }
        EXPECT_EQ(blocks.back().block & V4L2_RDS_BLOCK_MSK, V4L2_RDS_BLOCK_D);
    }
}

TEST(RdsBlocks, NamesBlockCPrime)
{
    const std::vector<v4l2_rds_data> blocks = Decode(Stream(4, 3, true));
    unsigned primes = 0;
    for (const v4l2_rds_data& block : blocks) {
        if ((block.block & V4L2_RDS_BLOCK_MSK) == V4L2_RDS_BLOCK_C_ALT) {
            ++primes;
            EXPECT_EQ(Data(block), Group[2]);
        }
    }
    EXPECT_GE(primes, 3u);
}

struct Burst {
    const char* name;
    std::uint32_t pattern;
    unsigned shift;
    bool corrected;
};

class RdsBurstTest : public testing::TestWithParam<Burst> {};

// Bursts up to 5 bits long anywhere in the block are corrected; a longer
// one is not passed off as good data.
TEST_P(RdsBurstTest, CorrectsShortBursts)
{
    const Burst burst = GetParam();
    std::vector<std::uint8_t> bits = Stream(4, 11);
    // The third group's block B.
    const std::size_t start = 11 + 26 * (2 * 4 + 1);
    for (unsigned bit = 0; bit < 26; ++bit) {
        if ((burst.pattern << burst.shift) & (1u << (25 - bit)))
            bits[start + bit] ^= 1;
    }
    const std::vector<v4l2_rds_data> blocks = Decode(bits);
    // Four blocks of the last group follow the damaged one.
    ASSERT_GE(blocks.size(), 7u);
    const v4l2_rds_data& damaged = blocks[blocks.size() - 7];
    ASSERT_EQ(damaged.block & V4L2_RDS_BLOCK_MSK, V4L2_RDS_BLOCK_B);
    if (burst.corrected) {
        EXPECT_EQ(damaged.block & V4L2_RDS_BLOCK_CORRECTED, V4L2_RDS_BLOCK_CORRECTED);
        EXPECT_EQ(Data(damaged), Group[1]);
    } else {
        EXPECT_TRUE((damaged.block & V4L2_RDS_BLOCK_ERROR) || Data(damaged) != Group[1]);
        EXPECT_FALSE(Data(damaged) == Group[1] && !(damaged.block & V4L2_RDS_BLOCK_ERROR));
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, RdsBurstTest,
                         testing::Values(Burst{"OneBitInTheCheckWord", 0b1, 0, true},
                                         Burst{"OneBitFirst", 0b1, 25, true},
                                         Burst{"TwoBits", 0b11, 12, true},
                                         Burst{"ThreeBitsAcrossDataAndCheck", 0b101, 9, true},
                                         Burst{"FourBits", 0b1001, 20, true},
                                         Burst{"FiveBitsAtTheStart", 0b11111, 21, true},
                                         Burst{"FiveBitsHollow", 0b10001, 3, true},
                                         Burst{"TwoBurstsFarApart", (1u << 20) | 1u, 0, false}),
                         [](const testing::TestParamInfo<Burst>& info) { return info.param.name; });

// Between stations the bits are noise: whatever blocks a chance step
// gives are marked, never passed on as received clean.
TEST(RdsBlocks, NoiseGivesNoCleanBlocks)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> bits(26 * 4 * 50);
    for (std::uint8_t& bit : bits)
        bit = random() & 1;
    unsigned clean = 0;
    for (const v4l2_rds_data& block : Decode(bits))
        clean += (block.block & (V4L2_RDS_BLOCK_ERROR | V4L2_RDS_BLOCK_CORRECTED)) == 0;
    EXPECT_LE(clean, 1u);
}

}
