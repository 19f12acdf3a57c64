#include "RdsSamples.h"

namespace {

// The block id also in the bits of the id as received, as drivers set it.
v4l2_rds_data Block(std::uint16_t word, std::uint8_t id)
{
    return {static_cast<__u8>(word & 0xff), static_cast<__u8>(word >> 8), static_cast<__u8>(id | id << 3)};
}

std::uint16_t Chars(char first, char second)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(first) << 8 | static_cast<unsigned char>(second));
}

void Append(RdsBlocks& blocks, const RdsBlocks& more)
{
    blocks.insert(blocks.end(), more.begin(), more.end());
}

}

RdsBlocks RdsGroup(std::uint16_t pi, int type, bool versionB, std::uint8_t typeBits, std::uint16_t c, std::uint16_t d)
{
    const auto b = static_cast<std::uint16_t>(type << 12 | (versionB ? 1 : 0) << 11 | (typeBits & 0x1f));
    return {Block(pi, V4L2_RDS_BLOCK_A), Block(b, V4L2_RDS_BLOCK_B),
            Block(versionB ? pi : c, versionB ? V4L2_RDS_BLOCK_C_ALT : V4L2_RDS_BLOCK_C), Block(d, V4L2_RDS_BLOCK_D)};
}

RdsBlocks RdsNameGroups(std::uint16_t pi, std::string_view name, bool versionB)
{
    const std::string padded = (std::string(name) + "        ").substr(0, 8);
    // Two alternative frequencies announced (224 + 2): 87.6 and 89.3 MHz.
    constexpr std::uint16_t Alternatives[] = {(224 + 2) << 8 | 1, 18 << 8 | 205};
    RdsBlocks blocks;
    for (int round = 0; round < 2; ++round) {
        for (int segment = 0; segment < 4; ++segment) {
            Append(blocks, RdsGroup(pi, 0, versionB, static_cast<std::uint8_t>(segment), Alternatives[segment % 2],
                                    Chars(padded[segment * 2], padded[segment * 2 + 1])));
        }
    }
    return blocks;
}

RdsBlocks RdsRadioTextGroups(std::uint16_t pi, std::string_view text, bool versionB)
{
    std::string ended = std::string(text) + '\r';
    const std::size_t perGroup = versionB ? 2 : 4;
    ended.resize((ended.size() + perGroup - 1) / perGroup * perGroup, ' ');
    RdsBlocks blocks;
    for (std::size_t at = 0; at < ended.size(); at += perGroup) {
        const auto segment = static_cast<std::uint8_t>(at / perGroup);
        const std::uint16_t c = versionB ? 0 : Chars(ended[at], ended[at + 1]);
        const std::uint16_t d = versionB ? Chars(ended[at], ended[at + 1]) : Chars(ended[at + 2], ended[at + 3]);
        Append(blocks, RdsGroup(pi, 2, versionB, segment, c, d));
    }
    return blocks;
}

RdsBlocks RdsLongTrafficMessage(std::uint16_t pi)
{
    // Block B: user message (bit 4 clear), multi-group (bit 3 clear),
    // continuity index 1. Block C of the first group: its indicator (bit
    // 15), an event; of the second: its indicator (bit 14) and the
    // sequence number of the groups still to come (bits 13 and 12), 3;
    // then 2, 1 and 0. The rest of C and D carry 28 bits of optional
    // fields each: labels and values, none 0 nor 15.
    constexpr std::uint8_t Continuity = 1;
    constexpr std::uint16_t Location = 0x1234;
    const std::uint16_t firstC = 0x8000 | 0x0065;
    const std::uint16_t secondC = 0x4000 | 3 << 12 | 0x0123;
    RdsBlocks blocks;
    auto twice = [&](std::uint16_t c, std::uint16_t d) {
        const RdsBlocks group = RdsGroup(pi, 8, false, Continuity, c, d);
        Append(blocks, group);
        Append(blocks, group);
    };
    twice(firstC, Location);
    twice(secondC, 0x4567);
    for (std::uint16_t remaining = 2;; --remaining) {
        twice(static_cast<std::uint16_t>(remaining << 12 | 0x0abc), 0x1def);
        if (remaining == 0)
            break;
    }
    return blocks;
}

RdsBlocks RdsOtherNetworks(std::uint16_t pi, int networks)
{
    RdsBlocks blocks;
    for (int network = 0; network < networks; ++network) {
        // Variant 0: the first two characters of the other network's name.
        Append(blocks, RdsGroup(pi, 14, false, 0, Chars('O', static_cast<char>('A' + network % 26)),
                                static_cast<std::uint16_t>(0x2000 + network)));
    }
    return blocks;
}

std::vector<RdsSample> RdsSeedSamples()
{
    constexpr std::uint16_t Pi = 0xd3c2;
    return {
        {"name-0A", RdsNameGroups(Pi, "SOLVANE")},
        {"name-0B", RdsNameGroups(Pi, "SOLVANE", true)},
        {"radiotext-2A", RdsRadioTextGroups(Pi, "Solvane radio, the news at ten")},
        {"radiotext-2B", RdsRadioTextGroups(Pi, "Solvane radio", true)},
        {"traffic-8A", RdsLongTrafficMessage(Pi)},
        {"other-networks-14A", RdsOtherNetworks(Pi, 21)},
    };
}
