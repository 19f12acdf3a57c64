/*
 * Turns a bit stream into RDS blocks. Each bit shifts into a 26-bit register. Until the stream is
 * in step, every position is tried for an offset syndrome, and up to eight sightings are
 * remembered; two sightings a whole number of blocks apart, with places in cyclic order, lock the
 * stream. From then on, every 26th bit takes a block, corrects it through the burst table the
 * constructor builds, and shifts its failure into a history whose last fifty entries decide
 * whether the lock is dropped.
 */
#include "sdr/RdsBlocks.h"

#include <array>
#include <bit>

namespace {

constexpr unsigned BlockBits = 26;
constexpr std::uint32_t BlockMask = (1u << BlockBits) - 1;
constexpr unsigned CheckBits = 10;
// x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1
constexpr std::uint32_t Generator = 0x5B9;
constexpr unsigned LongestBurst = 5;
// A, B, C, D in the order they arrive, and C' in C's place.
constexpr std::array<std::uint16_t, 4> Offsets = {0x0FC, 0x198, 0x168, 0x1B4};
constexpr std::uint16_t OffsetCPrime = 0x350;
constexpr unsigned PlaceC = 2;
constexpr unsigned Window = 50;
constexpr unsigned MostFailures = 15;
constexpr unsigned SightingsKept = 8;

std::uint8_t PlaceBits(unsigned place)
{
    // The place is written into bits 0 to 2 and repeated in bits 3 to 5 of the block byte.
    return static_cast<std::uint8_t>(place | (place << 3));
}

}

// One entry per 10-bit syndrome, 1024 in all.
RdsBlocks::RdsBlocks() : m_bursts(1u << CheckBits, 0)
{
    for (unsigned length = 1; length <= LongestBurst; ++length) {
        // A burst of this length: its first and last bits set, any between.
        const unsigned inner = length > 2 ? 1u << (length - 2) : 1;
        for (unsigned middle = 0; middle < inner; ++middle) {
            const std::uint32_t pattern = length == 1 ? 1 : (1u | (middle << 1) | (1u << (length - 1)));
            // Every shift that keeps the burst inside 26 bits. Where two bursts share a syndrome,
            // the one written last stays.
            for (unsigned shift = 0; shift + length <= BlockBits; ++shift)
                m_bursts[Syndrome(pattern << shift)] = pattern << shift;
        }
    }
}

std::uint16_t RdsBlocks::Syndrome(std::uint32_t block)
{
    // Long division over GF(2): for each set bit from 25 down to 10, the 11-bit generator is XORed
    // in aligned under it, which clears that bit and leaves a remainder below bit 10.
    std::uint32_t remainder = block & BlockMask;
    for (int bit = BlockBits - 1; bit >= static_cast<int>(CheckBits); --bit) {
        if (remainder & (1u << bit))
            remainder ^= Generator << (bit - CheckBits);
    }
    return static_cast<std::uint16_t>(remainder);
}

void RdsBlocks::Reset()
{
    m_register = 0;
    m_bits = 0;
    m_synchronised = false;
    m_sightings.clear();
    m_failures = 0;
}

void RdsBlocks::Add(std::uint8_t bit, std::vector<v4l2_rds_data>& blocks)
{
    // The register holds the last 26 bits, newest in bit 0.
    m_register = ((m_register << 1) | (bit & 1)) & BlockMask;
    ++m_bits;
    if (m_synchronised) {
        // Counts bits since the last taken block; at 26, a whole new block fills the register.
        if (++m_sinceBlock == BlockBits)
            Take(blocks);
    } else if (m_bits >= BlockBits) {
        // Searching waits until 26 bits have filled the register.
        Search(blocks);
    }
}

void RdsBlocks::Search(std::vector<v4l2_rds_data>& blocks)
{
    const std::uint16_t syndrome = Syndrome(m_register);
    // Offsets.size() stands for no match.
    unsigned place = Offsets.size();
    for (unsigned i = 0; i < Offsets.size(); ++i) {
        if (syndrome == Offsets[i])
            place = i;
    }
    // C' counts as place C for the order check.
    if (syndrome == OffsetCPrime)
        place = PlaceC;
    if (place == Offsets.size())
        return;
    for (const Sighting& earlier : m_sightings) {
        const std::uint64_t distance = m_bits - earlier.bit;
        // Example: A seen at bit 100 and B now at bit 126 gives distance 26 and place (0 + 1) % 4
        // = 1, so the stream locks. D followed by A wraps: (3 + 1) % 4 = 0.
        if (distance % BlockBits == 0 && (earlier.place + distance / BlockBits) % Offsets.size() == place) {
            m_synchronised = true;
            m_failures = 0;
            m_expected = place;
            m_sightings.clear();
            // Takes the block now in the register, so it goes out as the expected place and
            // m_expected moves past it.
            Take(blocks);
            return;
        }
    }
    // The oldest sighting is dropped once eight are held.
    if (m_sightings.size() == SightingsKept)
        m_sightings.erase(m_sightings.begin());
    m_sightings.push_back({m_bits, place});
}

void RdsBlocks::Take(std::vector<v4l2_rds_data>& blocks)
{
    m_sinceBlock = 0;
    const unsigned place = m_expected;
    m_expected = (m_expected + 1) % Offsets.size();

    const std::uint16_t syndrome = Syndrome(m_register);
    std::uint32_t block = m_register;
    std::uint8_t flags = 0;
    unsigned found = place;
    // C' where C is due passes as it stands, marked as C'.
    const bool primed = place == PlaceC && syndrome == OffsetCPrime;
    if (primed) {
        found = V4L2_RDS_BLOCK_C_ALT;
    } else if (syndrome != Offsets[place]) {
        // Corrected against C first, else against C'.
        std::uint32_t burst = m_bursts[syndrome ^ Offsets[place]];
        if (!burst && place == PlaceC && (burst = m_bursts[syndrome ^ OffsetCPrime]))
            found = V4L2_RDS_BLOCK_C_ALT;
        block ^= burst;
        flags = burst ? V4L2_RDS_BLOCK_CORRECTED : V4L2_RDS_BLOCK_ERROR;
    }

    // One bit per block, 1 for uncorrectable. Only the low 50 bits are counted below.
    m_failures = (m_failures << 1) | (flags == V4L2_RDS_BLOCK_ERROR ? 1 : 0);
    // The 16 data bits are the top of the 26; the low 10 are the check word.
    const std::uint16_t data = static_cast<std::uint16_t>(block >> CheckBits);
    // Low byte first, then high byte, then place and flags.
    blocks.push_back({static_cast<std::uint8_t>(data & 0xff), static_cast<std::uint8_t>(data >> 8),
                      static_cast<std::uint8_t>(PlaceBits(found) | flags)});
    // More than 15 failures among the last 50 blocks drop the lock. The sightings are cleared so
    // the search starts fresh, and Search zeroes the failures on the next lock.
    if (static_cast<unsigned>(std::popcount(m_failures & ((1ull << Window) - 1))) > MostFailures) {
        m_synchronised = false;
        m_sightings.clear();
    }
}
