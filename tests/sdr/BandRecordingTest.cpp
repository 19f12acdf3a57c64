#include "BandRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr double GroupsPerSecond = 1187.5 / 104;

// The recordings as the receiver's tests rely on them: whole, at both
// rates, with only the stations whose channel fits in the span.
TEST(BandRecording, HoldsTheStationsItsSpanHasRoomFor)
{
    for (unsigned rateKilo : {2048u, 1024u}) {
        const BandRecording band = LoadBandRecording(rateKilo);
        EXPECT_EQ(band.rate, rateKilo * 1000);
        EXPECT_EQ(std::filesystem::file_size(band.path), static_cast<std::uintmax_t>(std::lround(band.seconds * band.rate)) * 2);
        ASSERT_FALSE(band.stations.empty());
        for (const BandStation& station : band.stations)
            EXPECT_LE(std::abs(station.frequencyHz - band.centreHz) + 150'000, static_cast<long>(band.rate / 2)) << station.frequencyHz;
    }
    EXPECT_EQ(LoadBandRecording(2048).stations.size(), 4u);
    EXPECT_EQ(LoadBandRecording(1024).stations.size(), 2u);
}

// gr-rds hears every group of the strong station and only some of the weak
// one's: the weak one is weak enough to tell decoders apart.
TEST(GrRdsReference, HearsTheStrongStationWholeAndTheWeakOneInPart)
{
    for (const BandStation& station : LoadBandRecording(2048).stations) {
        if (!station.rds)
            continue;
        const double heard = GrRdsGroupsPerSecond(station.frequencyHz) / GroupsPerSecond;
        if (station.snrDb >= 30) {
            EXPECT_GT(heard, 0.9) << station.frequencyHz;
        } else {
            EXPECT_GT(heard, 0.1) << station.frequencyHz;
            EXPECT_LT(heard, 0.9) << station.frequencyHz;
        }
    }
    EXPECT_THROW(GrRdsGroupsPerSecond(100'300'000), std::runtime_error) << "the mono station sends no RDS";
}

}
