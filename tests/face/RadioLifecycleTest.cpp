/*
 * Follows the main window through its life using the recording module's call log, the preset file,
 * the ACPI recording, the mixer and the shared RadioState. Cases cover construction, show and
 * close in order; the close sequence and its once-only guard; resume; the refused preset write;
 * where the window stands; and a table of startup failures. A case scripts the fixture first, then
 * calls Create or Shown. It clears the module log so that only the step under test is compared.
 */
#include "LateEndings.h"
#include "RadioOpsFixture.h"

#include "PlatformError.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;

// Keeps the last count entries, or the whole log when it is shorter: Last of a two-entry log with
// count 3 returns both entries.
Log Last(const Log& log, std::size_t count)
{
    return Log(log.end() - static_cast<long>(std::min(count, log.size())), log.end());
}

class RadioLifecycle : public RadioOpsFixture {};

TEST_F(RadioLifecycle, ModuleSeesConstructionShowAndCloseInOrder)
{
    // The tuned frequency set here is what close later writes as LastChannel=9630.
    Module().SetTunedFrequency(9630);
    TfrmRadio& radio = Create();
    EXPECT_EQ(ModuleLog(), (Log{"HaveRadio()", "SetLocation(0)", "SetMode(0)", "GetLocation(1)"}));
    EXPECT_EQ(state.BandLow, 8750);
    EXPECT_EQ(state.BandHigh, 10800);
    EXPECT_EQ(state.RadioMode, 0);

    // Clearing the log leaves only the calls made by show.
    module->ClearLog();
    radio.show();
    const Log shown = ModuleLog();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "SetMode(1)");
    EXPECT_EQ(shown[1], "GetFrequency(0)") << "the power-on restore follows at once";
    EXPECT_EQ(state.RadioMode, 1);

    module->ClearLog();
    Close();
    // The module is asked for the frequency, then switched off, then closed, in that order.
    EXPECT_EQ(Last(ModuleLog(), 3), (Log{"GetFrequency(0)", "SetMode(0)", "CloseRadio()"}));
    EXPECT_TRUE(ReadPresets().contains("[LastOne]\nLastChannel=9630\n"));
    // The last ACPI call is AcpiMethodSndo with argument 1, and the device is closed exactly once.
    EXPECT_EQ(acpi->Calls().back().method, AcpiMethodSndo);
    EXPECT_EQ(acpi->Calls().back().argument, 1) << "the audio path goes back to output 1";
    EXPECT_EQ(acpi->CloseCount(), 1);
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(state.RadioModule, nullptr);
    EXPECT_EQ(state.RegionLibrary, nullptr);

    // Nothing released is used again: a later session end calls nothing.
    module->ClearLog();
    // After close has released everything, a session end and a resume must reach no module call.
    radio.QueryEndSession();
    radio.ResumeFromSuspend();
    EXPECT_TRUE(ModuleLog().empty());
}

TEST_F(RadioLifecycle, CloseMutesTheTunerLinesAfterTheModuleStops)
{
    CreateShown();
    // Drops the startup writes, so only the two mutes written at close are compared, and in that
    // order.
    mixer.ClearWrites();
    Close();
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Aux Mute", 1}, {"Line In Mute", 1}}));
}

TEST_F(RadioLifecycle, LastChannelIsWrittenAlsoWithTheRadioOff)
{
    TfrmRadio& radio = Shown(9010);
    const QPoint power = FaceChecks::SlotPoint(state, 0);
    // A mouse-up inside slot 0's hit region switches the tuner off before close.
    radio.imgBackgroundMouseUp(Qt::LeftButton, power.x(), power.y());
    ASSERT_EQ(state.RadioMode, 0);
    Close();
    EXPECT_TRUE(ReadPresets().contains("LastChannel=9010"));
}

TEST_F(RadioLifecycle, ResumeResendsThePowerState)
{
    TfrmRadio& radio = Shown(9010);
    // While on, a resume sends SetMode(1) only. After the power click it sends SetMode(0).
    radio.ResumeFromSuspend();
    EXPECT_EQ(ModuleLog(), (Log{"SetMode(1)"}));

    const QPoint power = FaceChecks::SlotPoint(state, 0);
    radio.imgBackgroundMouseUp(Qt::LeftButton, power.x(), power.y());
    module->ClearLog();
    radio.ResumeFromSuspend();
    EXPECT_EQ(ModuleLog(), (Log{"SetMode(0)"}));
    EXPECT_EQ(state.RadioMode, 0) << "a resume re-sends the state without changing it";
}

TEST_F(RadioLifecycle, SessionEndRunsTheCloseSequenceOnce)
{
    TfrmRadio& radio = Shown(9630);
    // Two session-end queries and a later close must still give one CloseRadio and one LastChannel
    // line.
    radio.QueryEndSession();
    radio.QueryEndSession();
    Close();
    const Log log = ModuleLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "CloseRadio()"), 1);
    EXPECT_EQ(ReadPresets().count("LastChannel="), 1);
}

TEST_F(RadioLifecycle, RefusedLastChannelWriteIsShownOnceTheTunerIsOffAndAllReleased)
{
    CreateShown();
    // A folder where the file should be: the write is refused even as root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Solvane.cfg")));
    module->ClearLog();
    // Until the user clicks OK the tuner must already be off and
    // everything released.
    Log logWhileShown;
    bool releasedWhileShown = false;
    // Takes a snapshot of the module log and of the release state at the moment the message is
    // shown, that is, before the user would dismiss it.
    messages.whileShown = [&] {
        logWhileShown = ModuleLog();
        releasedWhileShown = !mixer.IsOpen() && state.RadioModule == nullptr && state.RegionLibrary == nullptr
            && acpi->CloseCount() == 1;
    };
    Close();
    EXPECT_EQ(Last(logWhileShown, 2), (Log{"SetMode(0)", "CloseRadio()"}));
    EXPECT_TRUE(releasedWhileShown);
    ASSERT_EQ(messages.shown.size(), 1u);
    // One message is expected, naming the full preset path.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to write to ") + dir.filePath("Solvane.cfg"));
}

// The face's helpers (its menu, the marks beside the clock) watch its
// picture and reach into the face from there; each must end while the face
// is still whole, not be left to QWidget's destructor, by when the face's
// own members have already ended.
TEST_F(RadioLifecycle, EverythingTheFaceHoldsEndsWhileTheFaceIsWhole)
{
    // LateEndings counts helpers that end after the face. Destroying the window here triggers the
    // count.
    LateEndings endings;
    CreateShown();
    Close();
    radio.reset();
    EXPECT_EQ(endings.Late(), 0) << "children ended after the face";
}

TEST_F(RadioLifecycle, StandsAHundredPixelsAboveTheCentreAndStaysThere)
{
    TfrmRadio& radio = Create();
    const QPoint centred = radio.pos();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On construction the window is centred for a 575 by 404 window on the primary screen.
    EXPECT_EQ(centred, QPoint(screen.x() + (screen.width() - 575) / 2, screen.y() + (screen.height() - 404) / 2));
    radio.show();
    EXPECT_EQ(radio.pos(), centred - QPoint(0, 100));
    radio.hide();
    radio.show();
    // Hiding and showing again leaves the window where the first show put it.
    EXPECT_EQ(radio.pos(), centred - QPoint(0, 100)) << "activation moves the window once only";
    EXPECT_EQ(radio.size(), QSize(575, 404));
    EXPECT_TRUE(radio.windowFlags() & Qt::FramelessWindowHint);
}

// The move up does not hang on the show event: a picture gone from the
// skin stops the first show's drawing, and the window still stands where
// it belongs.
TEST_F(RadioLifecycle, APictureMissingAtTheFirstShowStillMovesTheWindowUp)
{
    TfrmRadio& radio = Create();
    const QPoint centred = radio.pos();
    // Removing the picture after construction lets the constructor draw with a whole skin, so only
    // the first show meets the missing file.
    LoseSkinPicture(QStringLiteral("RES\\Number\\clock_symbol.bmp"));
    EXPECT_THROW(radio.show(), PlatformError);
    EXPECT_EQ(radio.pos(), centred - QPoint(0, 100));
}

TEST_F(RadioLifecycle, NoAcpiDeviceKeepsTheRememberedStation)
{
    WritePresets("[LastOne]\nLastChannel=9630\n");
    acpiPresence = AcpiDeviceRecording::Presence::Missing;
    Module().SetTunedFrequency(8750);
    // With no ACPI device, construction already requests termination. The preset file stays byte
    // for byte as written, even though the module reports 8750.
    EXPECT_TRUE(Create().TerminateRequested());
    EXPECT_EQ(ReadPresets(), QByteArray("[LastOne]\nLastChannel=9630\n"));
    EXPECT_EQ(Last(ModuleLog(), 2), (Log{"SetMode(0)", "CloseRadio()"}));
}

// One startup failure row gives the fixture switches to apply before Create and the outcome
// expected.
struct StartupFailure {
    const char* name;
    bool regionLibrary;
    bool module;
    RecordingModule::Variant variant;
    // This is the value HaveRadio reports. It is applied only when the module is installed.
    int haveRadio;
    AcpiDeviceRecording::Presence acpi;
    const char* text;       // null: no message
    const char* caption;
    MessageIcon icon;
    bool terminates;
    Log moduleCalls;        // what the module saw, when it was installed
};

class RadioStartupFailure : public RadioOpsFixture, public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(RadioStartupFailure, TellsTheUserAndEndsAsDocumented)
{
    const StartupFailure& row = GetParam();
    installRegionLibrary = row.regionLibrary;
    installModule = row.module;
    moduleVariant = row.variant;
    acpiPresence = row.acpi;
    // Module() makes the module ahead of the window so HaveRadio can be scripted.
    if (row.module)
        Module().SetHaveRadio(row.haveRadio);

    TfrmRadio& radio = Create();

    if (row.text) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(row.text));
        EXPECT_EQ(messages.shown[0].caption, QString::fromLatin1(row.caption));
        EXPECT_EQ(messages.shown[0].icon, row.icon);
    } else {
        EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_EQ(radio.TerminateRequested(), row.terminates);
    // A terminating start must leave neither the module nor the region library held in state.
    if (row.terminates) {
        EXPECT_EQ(state.RadioModule, nullptr);
        EXPECT_EQ(state.RegionLibrary, nullptr);
    }
    if (row.module) {
        EXPECT_EQ(ModuleLog(), row.moduleCalls);
    }
}

// These are the same four calls the first lifecycle case expects from a normal construction.
const Log NormalConstruction{"HaveRadio()", "SetLocation(0)", "SetMode(0)", "GetLocation(1)"};

// Each row's name becomes the test name. NoTuner stops after HaveRadio. NoAcpiDevice completes
// construction and then switches off and closes. A missing required entry point shows a message
// but keeps running, and missing optional ones show nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioStartupFailure,
    ::testing::Values(
        StartupFailure{"NoRegionLibrary", false, true, RecordingModule::Variant::Complete, 1,
                       AcpiDeviceRecording::Presence::Present, "Load Contora.dll failed !", "Solvane",
                       MessageIcon::None, true, {}},
        StartupFailure{"NoRadioModule", true, false, RecordingModule::Variant::Complete, 1,
                       AcpiDeviceRecording::Presence::Present, "Load Tessmod.dll failed !", "Solvane",
                       MessageIcon::None, true, {}},
        StartupFailure{"MissingRequiredEntryPoint", true, true, RecordingModule::Variant::WithoutGetStereo, 1,
                       AcpiDeviceRecording::Presence::Present, "Can't get functions !", "Radio", MessageIcon::None,
                       false, NormalConstruction},
        StartupFailure{"MissingOptionalEntryPoints", true, true, RecordingModule::Variant::WithoutOptional, 1,
                       AcpiDeviceRecording::Presence::Present, nullptr, nullptr, MessageIcon::None, false,
                       NormalConstruction},
        StartupFailure{"NoTuner", true, true, RecordingModule::Variant::Complete, 0,
                       AcpiDeviceRecording::Presence::Present, "Radio module not found !", "Quillon Radio Player",
                       MessageIcon::Stop, true, {"HaveRadio()"}},
        StartupFailure{"NoAcpiDevice", true, true, RecordingModule::Variant::Complete, 1,
                       AcpiDeviceRecording::Presence::Missing, "Can't Open ACPI QVR0100 kernel Mode Driver",
                       "test bios str", MessageIcon::Warning, true,
                       {"HaveRadio()", "SetLocation(0)", "SetMode(0)", "GetLocation(1)", "SetMode(0)",
                        "CloseRadio()"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
