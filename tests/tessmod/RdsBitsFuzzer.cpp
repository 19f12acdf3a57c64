// libFuzzer's entry: the input is the bit stream an SDR's RDS demodulator
// hands on, eight bits a byte, first bit highest, through the block decoder
// and the radio's RDS path.

#include "sdr/RdsBlocks.h"
#include "v4l2/RdsName.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RdsBlocks decoder;
    RdsName name;
    std::vector<v4l2_rds_data> blocks;
    for (std::size_t at = 0; at < size; ++at) {
        for (int bit = 7; bit >= 0; --bit)
            decoder.Add((data[at] >> bit) & 1, blocks);
    }
    // Past the sanitizers, what the decoder promises: each block names a
    // place of A, B, C, C' or D twice over, and is marked corrected or in
    // error or neither.
    for (const v4l2_rds_data& block : blocks) {
        const int place = block.block & V4L2_RDS_BLOCK_MSK;
        if (place > V4L2_RDS_BLOCK_C_ALT || ((block.block >> 3) & V4L2_RDS_BLOCK_MSK) != place)
            __builtin_trap();
        if ((block.block & V4L2_RDS_BLOCK_CORRECTED) && (block.block & V4L2_RDS_BLOCK_ERROR))
            __builtin_trap();
        name.Add(block);
    }
    const std::string text = name.Text();
    if (text.size() > 8)
        __builtin_trap();
    return 0;
}
