// Writes the RDS fuzzer's seeds, one file of blocks per sample, into the
// folder given, and empties the folder beside it where the fuzzer keeps
// what it finds.

#include "RdsSamples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER FOUND-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path seeds = argv[1];
    const std::filesystem::path found = argv[2];
    std::error_code error;
    std::filesystem::remove_all(seeds, error);
    std::filesystem::remove_all(found, error);
    std::filesystem::create_directories(seeds);
    std::filesystem::create_directories(found);
    for (const RdsSample& sample : RdsSeedSamples()) {
        std::ofstream file(seeds / (sample.name + ".rds"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(sample.blocks.data()),
                   static_cast<std::streamsize>(sample.blocks.size() * sizeof(v4l2_rds_data)));
        if (!file) {
            std::fprintf(stderr, "Unable to write %s\n", (seeds / sample.name).c_str());
            return 1;
        }
    }
    return 0;
}
