#include "RdsGroupFilter.h"

namespace {

constexpr int NameGroup = 0;
constexpr int RadioTextGroup = 2;

bool Damaged(const v4l2_rds_data& block)
{
    return (block.block & V4L2_RDS_BLOCK_ERROR) || (block.block & V4L2_RDS_BLOCK_MSK) == V4L2_RDS_BLOCK_INVALID;
}

// The block a group needs at each place: C and C' alike in the third, as
// drivers differ in which they report for version B.
bool FitsAt(std::size_t place, int id)
{
    switch (place) {
    case 0:
        return id == V4L2_RDS_BLOCK_A;
    case 1:
        return id == V4L2_RDS_BLOCK_B;
    case 2:
        return id == V4L2_RDS_BLOCK_C || id == V4L2_RDS_BLOCK_C_ALT;
    default:
        return id == V4L2_RDS_BLOCK_D;
    }
}

// The group type sits in bits 15 to 12 of block B (bit 11 tells version B).
bool Wanted(const v4l2_rds_data& blockB)
{
    const int type = blockB.msb >> 4;
    return type == NameGroup || type == RadioTextGroup;
}

}

std::optional<RdsGroupFilter::Group> RdsGroupFilter::Add(const v4l2_rds_data& block)
{
    const int id = block.block & V4L2_RDS_BLOCK_MSK;
    if (Damaged(block) || !FitsAt(m_received, id)) {
        // A block A out of turn begins the next group.
        m_received = 0;
        if (Damaged(block) || id != V4L2_RDS_BLOCK_A)
            return std::nullopt;
    }
    m_group[m_received++] = block;
    if (m_received == 2 && !Wanted(block)) {
        m_received = 0;
        return std::nullopt;
    }
    if (m_received < m_group.size())
        return std::nullopt;
    m_received = 0;
    return m_group;
}

void RdsGroupFilter::Reset()
{
    m_received = 0;
}
