#pragma once

#include <linux/videodev2.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// RDS groups laid out as the RDS standard (IEC 62106, ISO 14819 for TMC)
// has them, in blocks as a V4L2 tuner delivers them: A, B, C (C' in
// version B groups) and D.
using RdsBlocks = std::vector<v4l2_rds_data>;

// One group; block B carries the type and version, the traffic programme
// flag and programme type left at 0.
RdsBlocks RdsGroup(std::uint16_t pi, int type, bool versionB, std::uint8_t typeBits, std::uint16_t c, std::uint16_t d);

// The programme service name in type 0 groups, each of its four segments
// twice, as stations repeat them; version A carries alternative
// frequencies in block C.
RdsBlocks RdsNameGroups(std::uint16_t pi, std::string_view name, bool versionB = false);

// RadioText in type 2 groups, ended by a carriage return.
RdsBlocks RdsRadioTextGroups(std::uint16_t pi, std::string_view text, bool versionB = false);

// A traffic message (8A) of five groups, the longest multi-group message,
// each group twice, as a decoder takes a TMC group only when it came alike
// twice.
RdsBlocks RdsLongTrafficMessage(std::uint16_t pi);

// Enhanced other networks (14A): the first name segment of so many other
// networks, each with a PI of its own.
RdsBlocks RdsOtherNetworks(std::uint16_t pi, int networks);

struct RdsSample {
    std::string name;
    RdsBlocks blocks;
};

// The fuzzer's seeds: a name, RadioText, a long traffic message and more
// other networks than a decoder's table may hold.
std::vector<RdsSample> RdsSeedSamples();
