/*
 * Tests the mixer layer. ApplyMixerControl turns a numeric selector and value into a read or a
 * write on a Mixer. MixerMemory is an in-memory device that logs each write and can be set to
 * fail. The file also covers change reports delivered through the Qt event loop, and the two
 * functions that scale between a control's own element range and the raw 0..65535 range. Each
 * selector case opens a Mixer on a MixerMemory, calls ApplyMixerControl once, then compares the
 * return and the device's write log. A global environment supplies the QCoreApplication the
 * reports need.
 */
#include "Mixer.h"
#include "MixerMemory.h"
#include "MixerScale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Mixer notifications travel through the event loop, which needs an
// application object; no display is involved.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    // Built once before any test and destroyed after the last. QCoreApplication keeps a reference
    // to argc and uses argv, so both live in members that outlast it.
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    // Ten bytes: the nine letters plus the terminating NUL, held as a writable array as a
    // program's own argv would be.
    char m_name[10] = "MixerTest";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// Registration happens at namespace scope, during static initialisation, so the environment is in
// place for every suite; gtest owns the new object from here.
[[maybe_unused]] const ::testing::Environment* const CoreApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

// One ApplyMixerControl call: the device's source lines and mode, the selector and value passed,
// the return expected, and the exact writes the device must log, in order.
struct SelectorCase {
    const char* name;
    std::vector<std::string> sources;
    MixerMemory::Mode mode;
    std::int32_t selector;
    std::int32_t value;
    std::int32_t expected;
    std::vector<MixerWrite> writes;
};

// gtest prints a parameter with this, so a failure names the case instead of dumping its bytes.
void PrintTo(const SelectorCase& c, std::ostream* out) { *out << c.name; }

// Mixes exact names with other cases and near misses. Of these, only "Aux", "Line In" and "Line In
// 2" are written by the cases below.
const std::vector<std::string> ManyLines{"CD", "Aux", "Line In", "AUX", "Line In 2", "Line", "aux", "line in"};

class MixerSelectorTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(MixerSelectorTest, ApplyMixerControl)
{
    const SelectorCase& c = GetParam();
    MixerMemory device(c.sources);
    device.SetMode(c.mode);
    // Every case starts with volume 40000 and mute on, as if set by another program. The read
    // cases return these (40000 and 1) and must log no writes.
    device.SetExternalVolume(40000);
    device.SetExternalMute(true);
    const std::unique_ptr<Mixer> mixer = device.Open();
    ASSERT_TRUE(mixer);

    // As the cases pin it down, 1 reads volume, 3 reads mute, 2 and 4 write them and return the
    // value written, 6 mutes Aux and 8 the Line In sources. The other numbers tried (0, 5, 7, -8)
    // write the master volume. A failure returns -1.
    EXPECT_EQ(ApplyMixerControl(mixer.get(), c.selector, c.value), c.expected);
    EXPECT_EQ(device.Writes(), c.writes);
}

using Mode = MixerMemory::Mode;

// Matching is case-sensitive: "AUX" and "aux" are not Aux, and "line in", "LINE IN", "Line" and
// "Line i" are not Line In. "Aux 2" does not count as Aux, though "Line In 2" counts as Line In.
// ReadFails breaks reads but not writes, and NoSpeakers fails every selector tried.
INSTANTIATE_TEST_SUITE_P(Selectors, MixerSelectorTest, ::testing::Values(
    SelectorCase{"ReadVolume", ManyLines, Mode::Normal, 1, 0, 40000, {}},
    SelectorCase{"WriteVolume", ManyLines, Mode::Normal, 2, 2730, 2730, {{"Master Volume", 2730}}},
    SelectorCase{"ReadMute", ManyLines, Mode::Normal, 3, 0, 1, {}},
    SelectorCase{"WriteMute", ManyLines, Mode::Normal, 4, 0, 0, {{"Master Mute", 0}}},
    SelectorCase{"AuxOnlyExactName", ManyLines, Mode::Normal, 6, 1, 1, {{"Aux Mute", 1}}},
    SelectorCase{"EveryLineIn", ManyLines, Mode::Normal, 8, 0, 0, {{"Line In Mute", 0}, {"Line In 2 Mute", 0}}},
    SelectorCase{"UnusedFiveWritesVolume", ManyLines, Mode::Normal, 5, 100, 100, {{"Master Volume", 100}}},
    SelectorCase{"UnusedSevenWritesVolume", ManyLines, Mode::Normal, 7, 0, 0, {{"Master Volume", 0}}},
    SelectorCase{"ZeroWritesVolume", ManyLines, Mode::Normal, 0, 65535, 65535, {{"Master Volume", 65535}}},
    SelectorCase{"NegativeWritesVolume", ManyLines, Mode::Normal, -8, 12, 12, {{"Master Volume", 12}}},
    SelectorCase{"AuxOtherCase", {"AUX", "aux", "Aux 2"}, Mode::Normal, 6, 1, -1, {}},
    SelectorCase{"LineInOtherCase", {"line in", "LINE IN", "Line", "Line i"}, Mode::Normal, 8, 1, -1, {}},
    SelectorCase{"NoSourceLines", {}, Mode::Normal, 8, 1, -1, {}},
    SelectorCase{"VolumeReadFails", ManyLines, Mode::ReadFails, 1, 0, -1, {}},
    SelectorCase{"MuteReadFails", ManyLines, Mode::ReadFails, 3, 0, -1, {}},
    SelectorCase{"WriteDespiteFailingReads", ManyLines, Mode::ReadFails, 2, 5, 5, {{"Master Volume", 5}}},
    SelectorCase{"NoSpeakersRead", ManyLines, Mode::NoSpeakers, 1, 0, -1, {}},
    SelectorCase{"NoSpeakersWrite", ManyLines, Mode::NoSpeakers, 2, 5, -1, {}},
    SelectorCase{"NoSpeakersMute", ManyLines, Mode::NoSpeakers, 4, 1, -1, {}},
    SelectorCase{"NoSpeakersLineIn", ManyLines, Mode::NoSpeakers, 8, 1, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixerControlTest, WritesReachTheDevice)
{
    // Sources are indexed in the order given: 0 is Aux, 1 is CD, 2 is Line In. Only CD must stay
    // unmuted.
    MixerMemory device({"Aux", "CD", "Line In"});
    const std::unique_ptr<Mixer> mixer = device.Open();
    ApplyMixerControl(mixer.get(), 2, 64000);
    ApplyMixerControl(mixer.get(), 4, 1);
    ApplyMixerControl(mixer.get(), 6, 1);
    ApplyMixerControl(mixer.get(), 8, 1);
    // The device's own state carries the writes, not just its log, and selectors 1 and 3 read them
    // back.
    EXPECT_EQ(device.Volume(), 64000u);
    EXPECT_EQ(device.Mute(), 1u);
    EXPECT_EQ(device.SourceMute(0), 1u);
    EXPECT_EQ(device.SourceMute(1), 0u);
    EXPECT_EQ(device.SourceMute(2), 1u);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 1, 0), 64000);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 1);
}

TEST(MixerControlTest, NoMixerTouchesNothing)
{
    // With a null mixer every selector, read or write, returns -1.
    EXPECT_EQ(ApplyMixerControl(nullptr, 1, 0), -1);
    EXPECT_EQ(ApplyMixerControl(nullptr, 6, 1), -1);
    EXPECT_EQ(ApplyMixerControl(nullptr, 2, 100), -1);
}

TEST(MixerMemoryTest, NoDeviceOpensNothing)
{
    MixerMemory device;
    device.SetMode(MixerMemory::Mode::NoDevice);
    // In NoDevice mode Open yields no mixer and the device never counts as open.
    EXPECT_EQ(device.Open(), nullptr);
    EXPECT_FALSE(device.IsOpen());
}

// Changes are reported later, from the event loop, as the system mixer
// reports them: never inside the call that made the change.
class MixerNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mixer = m_device.Open();
        // The handler reads mute through selector 3 from inside the report, so these tests also
        // check that the mixer can be queried while it reports.
        m_mixer->SetChangeHandler([this] {
            ++m_notifications;
            m_mutedSeen = ApplyMixerControl(m_mixer.get(), 3, 0);
        });
    }

    MixerMemory m_device;
    std::unique_ptr<Mixer> m_mixer;
    int m_notifications = 0;
    // Starts at -2, apart from the -1 of a failed read, so an untouched value shows the handler
    // did not run.
    std::int32_t m_mutedSeen = -2;
};

TEST_F(MixerNotificationTest, OwnWriteIsReportedThroughTheEventLoop)
{
    ApplyMixerControl(m_mixer.get(), 4, 1);
    // One processEvents pass delivers exactly one report, and by then mute reads back as 1.
    EXPECT_EQ(m_notifications, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_notifications, 1);
    EXPECT_EQ(m_mutedSeen, 1);
}

TEST_F(MixerNotificationTest, AnotherProgramsMuteIsReported)
{
    m_device.SetExternalMute(true);
    EXPECT_EQ(m_notifications, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_notifications, 1);
    EXPECT_EQ(m_mutedSeen, 1);
    // An outside change is reported without the mixer writing anything itself.
    EXPECT_TRUE(m_device.Writes().empty());
}

TEST_F(MixerNotificationTest, ClosedMixerGetsNoMoreReports)
{
    ApplyMixerControl(m_mixer.get(), 2, 100);
    // The volume write above would be reported from the event loop. Destroying the Mixer closes
    // the device, and neither that report nor the later outside change reaches the handler.
    m_mixer.reset();
    EXPECT_FALSE(m_device.IsOpen());
    m_device.SetExternalMute(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_notifications, 0);
}

struct ScaleCase {
    long min;
    long max;
    long element;
    std::uint32_t raw;
};

void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.element << " in " << c.min << ".." << c.max << " is raw " << c.raw;
}

class ElementScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ElementScaleTest, ElementToRaw)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ElementVolumeToRaw(c.element, c.min, c.max), c.raw);
}

// Rounding is to nearest, halves up. For example, 16 in 0..31 is 16*65535/31 = 33824.5, giving
// 33825, and 0 in -10..10 is 32767.5, giving 32768. Elements outside the range clamp to 0 or
// 65535, and a one-value range (5..5) gives 0. A span of 1.8e19, past the range of long, must
// still give the midpoint.
INSTANTIATE_TEST_SUITE_P(Ranges, ElementScaleTest, ::testing::Values(
    ScaleCase{0, 31, 0, 0},
    ScaleCase{0, 31, 31, 65535},
    ScaleCase{0, 31, 16, 33825},
    ScaleCase{0, 31, 1, 2114},
    ScaleCase{0, 87, 44, 33144},
    ScaleCase{-10, 10, 0, 32768},
    ScaleCase{-10, 10, -10, 0},
    ScaleCase{0, 65535, 1234, 1234},
    ScaleCase{0, 131070, 3, 2},
    ScaleCase{0, 31, 40, 65535},
    ScaleCase{0, 31, -5, 0},
    ScaleCase{5, 5, 5, 0},
    ScaleCase{-9000000000000000000L, 9000000000000000000L, 0, 32768}));

struct RawCase {
    long min;
    long max;
    std::uint32_t raw;
    long element;
};

void PrintTo(const RawCase& c, std::ostream* out)
{
    *out << "raw " << c.raw << " in " << c.min << ".." << c.max << " is " << c.element;
}

class RawScaleTest : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawScaleTest, RawToElement)
{
    const RawCase& c = GetParam();
    EXPECT_EQ(RawToElementVolume(c.raw, c.min, c.max), c.element);
}

// The inverse, also rounded to nearest. For example, 32767 in 0..31 is 15.4998, giving 15, while
// 32768 is 15.5004, giving 16; raw 2 in 0..131070 is 2*131070/65535 = 4. Raw values above 65535
// clamp to max, and a one-value range returns that value.
INSTANTIATE_TEST_SUITE_P(Ranges, RawScaleTest, ::testing::Values(
    RawCase{0, 31, 0, 0},
    RawCase{0, 31, 65535, 31},
    RawCase{0, 31, 32767, 15},
    RawCase{0, 31, 32768, 16},
    RawCase{0, 31, 2730, 1},
    RawCase{-10, 10, 32768, 0},
    RawCase{0, 131070, 2, 4},
    RawCase{0, 31, 70000, 31},
    RawCase{5, 5, 30000, 5}));

// Writing back the raw value just read must leave the element where it
// was, or the knob would creep on every notification.
TEST(ElementScaleRoundTripTest, RawReadBackAndWrittenIsStable)
{
    // Ranges on both sides of 65536 elements, negative ones, and the two-element 0..1.
    const std::vector<std::pair<long, long>> ranges{
        {0, 1}, {0, 31}, {0, 87}, {0, 100}, {-10, 10}, {-6400, 0}, {0, 65535}, {0, 65536}, {0, 1000000}};
    for (const auto& [min, max] : ranges) {
        // About 5000 elements per range at most: 0..1000000 steps by 200, small ranges by 1.
        const long step = std::max(1L, (max - min) / 5000);
        for (long element = min; element <= max; element += step) {
            const std::uint32_t raw = ElementVolumeToRaw(element, min, max);
            const long written = RawToElementVolume(raw, min, max);
            ASSERT_EQ(ElementVolumeToRaw(written, min, max), raw) << element << " in " << min << ".." << max;
            // Only a range of at most 65536 elements has a raw value for each element. Wider
            // ranges share raw values, so there an element may move once but must then stay put.
            if (max - min <= 65535) {
                ASSERT_EQ(written, element) << min << ".." << max;
            }
        }
    }
}

// This machine may or may not have a sound card; either way opening the
// system mixer prints nothing, and an opened one has a usable master.
TEST(SystemMixerTest, OpensQuietly)
{
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // Both outputs are captured around the open, so any message printed while probing the sound
    // system fails the test.
    const std::unique_ptr<Mixer> mixer = OpenSystemMixer();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Without a sound card the open may return null, so only an opened mixer is checked for a
    // master volume in 0..65535.
    if (mixer) {
        EXPECT_TRUE(mixer->HasSpeakers());
        const std::int32_t volume = ApplyMixerControl(mixer.get(), 1, 0);
        EXPECT_GE(volume, 0);
        EXPECT_LE(volume, 65535);
    }
}

} // namespace
