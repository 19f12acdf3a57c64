#pragma once

#include <linux/videodev2.h>

#include <cstdint>
#include <vector>

// RDS blocks out of the bit stream, as a kernel tuner hands them to
// libv4l2rds: 16 data bits and the block's place (A, B, C, C', D), marked
// corrected or in error.
//
// Each block of 26 bits carries a (26,16) shortened cyclic code whose check
// word is added to an offset word naming the block's place. The stream is
// taken as in step once two offset words arrive a whole number of blocks
// apart in their order; it is given up when too many blocks of the last
// fifty cannot be corrected. Bursts of errors up to 5 bits long are
// corrected.
class RdsBlocks {
public:
    RdsBlocks();

    void Reset();
    void Add(std::uint8_t bit, std::vector<v4l2_rds_data>& blocks);
    bool Synchronised() const { return m_synchronised; }

    // The 10-bit syndrome of a 26-bit block: the remainder of its division
    // by the code's generator; a block without errors leaves its offset.
    static std::uint16_t Syndrome(std::uint32_t block);

private:
    void Search(std::vector<v4l2_rds_data>& blocks);
    void Take(std::vector<v4l2_rds_data>& blocks);

    struct Sighting {
        std::uint64_t bit;
        unsigned place;
    };

    // The burst that leaves each syndrome, 0 where no burst does.
    std::vector<std::uint32_t> m_bursts;
    std::uint32_t m_register = 0;
    std::uint64_t m_bits = 0;
    bool m_synchronised = false;
    unsigned m_expected = 0;
    unsigned m_sinceBlock = 0;
    std::vector<Sighting> m_sightings;
    std::uint64_t m_failures = 0;
};
