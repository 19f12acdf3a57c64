// libFuzzer's entry: the input is a run of RDS blocks as a V4L2 tuner
// delivers them, three bytes each, given to the radio's RDS path.

#include "v4l2/RdsName.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RdsName name;
    for (std::size_t at = 0; at + sizeof(v4l2_rds_data) <= size; at += sizeof(v4l2_rds_data)) {
        v4l2_rds_data block;
        std::memcpy(&block, data + at, sizeof block);
        name.Add(block);
    }
    // Past the sanitizers, what the path promises: only the name's and
    // RadioText's groups reach the decoder, and the name is short and
    // printable.
    for (int type = 0; type < 16; ++type) {
        if (type != 0 && type != 2 && name.GroupsDecoded(type) != 0)
            __builtin_trap();
    }
    const std::string text = name.Text();
    if (text.size() > 8)
        __builtin_trap();
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e)
            __builtin_trap();
    }
    return 0;
}
