#pragma once

#include <linux/videodev2.h>

#include <array>
#include <cstddef>
#include <optional>

// Gathers RDS blocks, in the order a V4L2 tuner delivers them, into whole
// groups, and lets through only the group types the radio decodes: type 0
// (the programme service name) and type 2 (RadioText), versions A and B.
//
// Whatever else a station (or anyone with a transmitter) sends never
// reaches the decoder: the other group types drive code in libv4l2rds that
// hostile groups lead out of its tables' bounds (a long TMC message, more
// other networks than its table holds). A group with a block out of order
// or received with errors is dropped whole.
class RdsGroupFilter {
public:
    using Group = std::array<v4l2_rds_data, 4>;

    // Takes the next block. The whole group, blocks A, B, C (or C') and D
    // as received, once its last block came and its type is one the radio
    // decodes; nothing otherwise.
    std::optional<Group> Add(const v4l2_rds_data& block);
    // Forgets a group begun: the next one starts with a block A.
    void Reset();

private:
    Group m_group{};
    std::size_t m_received = 0;
};
