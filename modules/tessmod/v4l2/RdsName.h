#pragma once

#include "RdsGroupFilter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct v4l2_rds;

// The programme service name of the station received, with its RadioText,
// programme identification and programme type, decoded by libv4l2rds from
// the RDS blocks the device gives. Only the groups RdsGroupFilter lets
// through reach the decoder.
//
// libv4l2rds takes a character once it came alike twice, so a name shows
// only on its second round, over two seconds after tuning at the usual
// repetition. A round whose four segments came in their order, every block
// without an error or a correction, is taken at once: a corrected block may
// be miscorrected, so those rounds still wait for the decoder's check.
class RdsName {
public:
    RdsName();
    ~RdsName();
    RdsName(const RdsName&) = delete;
    RdsName& operator=(const RdsName&) = delete;

    void Add(const v4l2_rds_data& block);
    // Forgets the station: after a retune its blocks belong to another.
    void Reset();
    // At most 8 characters without the padding spaces; empty while no
    // whole name has come in. Characters outside printable ASCII, where
    // the RDS character set and Latin-1 part, read as '?'.
    std::string Text() const;
    // The RadioText once a whole one came in (up to its carriage return, or
    // all 64 characters), without blanks at its ends; characters read as
    // in the name. Empty otherwise.
    std::string RadioText() const;
    // The station's programme identification and programme type (0 to
    // 31), once each came alike twice.
    std::optional<std::uint16_t> ProgrammeId() const;
    std::optional<int> ProgrammeType() const;
    // How many groups of the type (0 to 15) the decoder has taken since the
    // last reset.
    unsigned GroupsDecoded(int type) const;

private:
    using NameChars = std::array<char, 8>;

    void FollowRound(const RdsGroupFilter::Group& group);

    v4l2_rds* m_decoder;
    RdsGroupFilter m_groups;
    NameChars m_name{};
    bool m_named = false;
    NameChars m_round{};
    int m_nextSegment = 0;
};
