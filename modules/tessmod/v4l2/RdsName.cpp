/*
 * Turns raw RDS blocks into the station's name, RadioText, programme identification and type. Each
 * block first goes through an RdsGroupFilter, and only whole groups of the wanted types reach the
 * libv4l2rds decoder. FollowRound also takes the name straight from a clean, in-order round of
 * type 0 groups, without waiting for the decoder to confirm it. Reset must follow every retune so
 * that blocks from two stations never mix.
 */
#include "RdsName.h"

#include <libv4l2rds.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int NameGroup = 0;
constexpr int Segments = 4;

bool Clean(const v4l2_rds_data& block)
{
    // A block passes only when the driver flagged it neither as corrected nor as erroneous.
    return (block.block & (V4L2_RDS_BLOCK_CORRECTED | V4L2_RDS_BLOCK_ERROR)) == 0;
}

// Up to the first NUL, characters outside printable ASCII (where the RDS
// character set and Latin-1 part) as '?', without blanks at the ends.
std::string Printable(const char* chars, std::size_t most)
{
    std::string text(chars, strnlen(chars, most));
    for (char& c : text) {
        // Bytes above 0x7e are caught whether char is signed (they are negative, so below 0x20) or
        // unsigned (above 0x7e).
        if (c < 0x20 || c > 0x7e)
            c = '?';
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For "  AB  " first is 2 and the last non-blank is 3, so substr(2, 2) gives "AB".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}

RdsName::RdsName() : m_decoder(v4l2_rds_create(false)) {}

RdsName::~RdsName()
{
    if (m_decoder)
        v4l2_rds_destroy(m_decoder);
}

void RdsName::Add(const v4l2_rds_data& block)
{
    if (!m_decoder)
        return;
    const std::optional<RdsGroupFilter::Group> group = m_groups.Add(block);
    if (!group)
        return;
    // Each block is copied because v4l2_rds_add takes a non-const pointer; the returned mask tells
    // which fields this block completed.
    for (v4l2_rds_data copy : *group) {
        if (v4l2_rds_add(m_decoder, &copy) & V4L2_RDS_PS) {
            std::copy_n(reinterpret_cast<const char*>(m_decoder->ps), m_name.size(), m_name.begin());
            m_named = true;
        }
    }
    FollowRound(*group);
}

void RdsName::FollowRound(const RdsGroupFilter::Group& group)
{
    if ((group[1].msb >> 4) != NameGroup)
        return;
    // The low two bits of block B give which pair of name characters block D carries: segment 2
    // fills characters 4 and 5.
    const int segment = group[1].lsb & (Segments - 1);
    // A group with any corrected or erroneous block breaks the round, so the next round has to
    // begin again at segment 0.
    if (!std::all_of(group.begin(), group.end(), Clean)) {
        m_nextSegment = 0;
        return;
    }
    // A segment out of order drops the round; a segment 0 starts a new round with this group.
    if (segment != m_nextSegment) {
        m_nextSegment = 0;
        if (segment != 0)
            return;
    }
    m_round[segment * 2] = static_cast<char>(group[3].msb);
    m_round[segment * 2 + 1] = static_cast<char>(group[3].lsb);
    m_nextSegment = (segment + 1) % Segments;
    // The round is complete only after segment 3 has wrapped the counter back to 0.
    if (m_nextSegment == 0) {
        m_name = m_round;
        m_named = true;
    }
}

void RdsName::Reset()
{
    m_groups.Reset();
    m_named = false;
    m_nextSegment = 0;
    if (m_decoder)
        v4l2_rds_reset(m_decoder, true);
}

std::string RdsName::Text() const
{
    return m_named ? Printable(m_name.data(), m_name.size()) : std::string();
}

std::string RdsName::RadioText() const
{
    if (!m_decoder || !(m_decoder->valid_fields & V4L2_RDS_RT))
        return {};
    const auto* text = reinterpret_cast<const char*>(m_decoder->rt);
    // At most one byte less than the rt buffer is read, whatever length the decoder reports.
    return Printable(text, std::min<std::size_t>(m_decoder->rt_length, sizeof m_decoder->rt - 1));
}

std::optional<std::uint16_t> RdsName::ProgrammeId() const
{
    if (!m_decoder || !(m_decoder->valid_fields & V4L2_RDS_PI))
        return std::nullopt;
    return m_decoder->pi;
}

std::optional<int> RdsName::ProgrammeType() const
{
    if (!m_decoder || !(m_decoder->valid_fields & V4L2_RDS_PTY))
        return std::nullopt;
    return m_decoder->pty;
}

unsigned RdsName::GroupsDecoded(int type) const
{
    if (!m_decoder || type < 0 || type >= static_cast<int>(std::size(m_decoder->rds_statistics.group_type_cnt)))
        return 0;
    return m_decoder->rds_statistics.group_type_cnt[type];
}
