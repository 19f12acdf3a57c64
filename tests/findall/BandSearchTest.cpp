/*
 * Runs BandSearch over a simulated tuner and checks the stations it collects, with their names,
 * along with how a pass ends on a stop or a cut. Tune rebuilds the tuner, its entry points and the
 * search for each test, so Tune must be called before the search is used. The search reports each
 * frequency it passes through a follower callback and collects FoundStation records that the tests
 * compare as whole lists.
 */
#include "findall/BandSearch.h"
#include "simulated/SimulatedTuner.h"
#include "simulated/StationMap.h"
#include "TunerEntryPoints.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Makes gtest print a station as its frequency and its quoted name when a comparison fails.
inline void PrintTo(const FoundStation& station, std::ostream* out)
{
    *out << station.frequency << " \"" << station.name.toStdString() << "\"";
}

namespace {

constexpr TunerBand Band{8750, 10800, 5};

// A pass over a band of the simulated tuner, stepping every millisecond.
class BandSearchTest : public testing::Test {
protected:
    // Builds a tuner that stops on the given frequencies and broadcasts the given names, switches
    // it on at 9640, and creates a search over the whole band that waits 50 ms for a name.
    void Tune(std::vector<std::int32_t> stations, std::map<std::int32_t, std::string> names = {})
    {
        m_tuner = std::make_unique<SimulatedTuner>(Band, std::move(stations), 1ms, std::move(names));
        m_tuner->SetMode(1);
        m_tuner->SetFrequency(0, 9640);
        m_entries = EntryPointsOf(*m_tuner);
        m_search = std::make_unique<BandSearch>(m_entries, Band.low, Band.high);
        m_search->SetNameWait(50ms);
    }

    std::unique_ptr<SimulatedTuner> m_tuner;
    RadioEntryPoints m_entries;
    std::unique_ptr<BandSearch> m_search;
};

// One band layout, the names it broadcasts, and the list the search must find, in order.
struct BandCase {
    const char* name;
    std::vector<std::int32_t> stations;
    std::map<std::int32_t, std::string> names;
    QList<FoundStation> found;
};

// Runs the band check once for each BandCase.
class BandSearchBands : public BandSearchTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BandSearchBands, FindsEveryStationOnceInOrderWithItsName)
{
    Tune(GetParam().stations, GetParam().names);
    std::vector<int> followed;
    m_search->SetFollower([&](int frequency) { followed.push_back(frequency); });
    m_search->Run();
    EXPECT_EQ(m_search->Found(), GetParam().found);
    EXPECT_FALSE(m_search->Stopped());
    EXPECT_FALSE(m_search->Running());
    EXPECT_FALSE(m_tuner->Scanning()) << "no scan is left running";
    // The follower is called more often than there are stations, because it reports frequencies
    // passed between stations too.
    EXPECT_GT(followed.size(), GetParam().found.size()) << "the readout follows the scans between stations";
}

// The expected result for the simulated band: every standard station with its standard name.
QList<FoundStation> Standard()
{
    QList<FoundStation> found;
    for (std::size_t k = 0; k < StandardStations.size(); ++k)
        found.append({StandardStations[k], QString::fromLatin1(StandardStationNames[k])});
    return found;
}

// The same standard stations as a map from frequency to broadcast name, as the simulated tuner
// expects.
std::map<std::int32_t, std::string> StandardNames()
{
    std::map<std::int32_t, std::string> names;
    for (std::size_t k = 0; k < StandardStations.size(); ++k)
        names[StandardStations[k]] = std::string(StandardStationNames[k]);
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BandSearchBands,
    testing::Values(
        BandCase{"EdgesAndNeighbours",
                 {8750, 9000, 9005, 10800},
                 {{9000, "ALPHA"}, {9005, "BETA  LONGNAME"}, {10800, "TOP"}},
                 {{8750, ""}, {9000, "ALPHA"}, {9005, "BETA  LO"}, {10800, "TOP"}}},
        BandCase{"NoStations", {}, {}, {}},
        BandCase{"TheSimulatedBand", {StandardStations.begin(), StandardStations.end()}, StandardNames(), Standard()}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

// Stopped as the scan lands half-way: the station landed on stays with
// those before it. (A stop during a scan is the face's test.)
TEST_F(BandSearchTest, StopHalfWayKeepsWhatWasFound)
{
    Tune({8800, 9200, 9800, 10400});
    m_search->SetFollower([&](int frequency) {
        // Stops as soon as the follower reports 9200, the second station.
        if (frequency == 9200)
            m_search->Stop();
    });
    m_search->Run();
    EXPECT_TRUE(m_search->Stopped());
    EXPECT_EQ(m_search->Found(), (QList<FoundStation>{{8800, ""}, {9200, ""}}));
    EXPECT_FALSE(m_tuner->Scanning());
}

TEST_F(BandSearchTest, CutEndsThePassAtTheNextLook)
{
    Tune({8800, 9200, 9800});
    // The cut asks to end once the first station is in; the pass then ends without counting as
    // stopped.
    m_search->SetCut([&] { return !m_search->Found().isEmpty(); });
    m_search->Run();
    EXPECT_FALSE(m_search->Stopped());
    EXPECT_EQ(m_search->Found(), (QList<FoundStation>{{8800, ""}}));
}

} // namespace
