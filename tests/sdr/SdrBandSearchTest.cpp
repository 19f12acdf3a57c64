#include "BandRecording.h"
#include "CapturedSound.h"
#include "findall/BandSearch.h"
#include "RtlTcpServerProcess.h"
#include "sdr/RtlTcpSource.h"
#include "sdr/SdrTuner.h"
#include "TunerEntryPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Find all stations over the SDR tuner on the independent transmitter's
// band, played by the rtl_tcp server of the tests: every station once, in
// frequency order, on its centre, with the name its RDS sends where the
// signal carries it.
TEST(SdrBandSearchTest, FindsTheTransmittersStationsWithTheirNames)
{
    const BandRecording band = LoadBandRecording(2048);
    RtlTcpServerProcess server(band.path);
    ASSERT_EQ(server.Error(), "");
    SdrTuner tuner(std::make_unique<SdrReceiver>(std::make_unique<RtlTcpSource>("127.0.0.1", std::to_string(server.Port())),
                                                 std::make_unique<CapturedSound>(), ReceiverSettings{}),
                   BandRegion::World);
    ASSERT_EQ(tuner.HaveRadio(), 1);
    tuner.SetMode(1);
    const RadioEntryPoints entries = EntryPointsOf(tuner);
    std::int32_t low = 0;
    std::int32_t high = 0;
    entries.GetLocation(0, &low, &high, nullptr);

    BandSearch search(entries, low, high);
    search.Run();

    const QList<FoundStation>& found = search.Found();
    std::string heardList;
    for (const FoundStation& station : found)
        heardList += std::to_string(station.frequency) + " \"" + station.name.toStdString() + "\"; ";
    SCOPED_TRACE("found " + heardList);
    std::vector<BandStation> stations = band.stations;
    std::sort(stations.begin(), stations.end(),
              [](const BandStation& a, const BandStation& b) { return a.frequencyHz < b.frequencyHz; });
    ASSERT_EQ(found.size(), static_cast<qsizetype>(stations.size()));
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const BandStation& station = stations[i];
        const FoundStation& heard = found[static_cast<qsizetype>(i)];
        EXPECT_NEAR(heard.frequency * 10'000.0, station.frequencyHz, 10'000);
        // The weak station's name gets through only now and then.
        const bool nameHeard = heard.name.toStdString() == station.ps;
        const bool clear = station.snrDb >= 30;
        EXPECT_TRUE(nameHeard || (station.rds && !clear && heard.name.isEmpty())) << station.frequencyHz;
    }
    EXPECT_FALSE(tuner.Scanning());
}

} // namespace
