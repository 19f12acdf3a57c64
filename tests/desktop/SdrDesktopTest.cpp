#include "AtspiSession.h"
#include "BandRecording.h"
#include "DesktopSession.h"
#include "FaceReadout.h"
#include "RtlTcpServerProcess.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The real program on an SDR dongle behind rtl_tcp: the rtl_tcp server of
// the tests plays the band GNU Radio and gr-rds wrote, the player's sound
// goes to ALSA's null device. The face is read from the screen; the name
// in its field from what the face tells screen readers, as the pixels of
// a font's text cannot be compared.

namespace {

const BandStation& Station(const BandRecording& band, long hertz)
{
    for (const BandStation& station : band.stations) {
        if (station.frequencyHz == hertz)
            return station;
    }
    throw std::runtime_error("no station at " + std::to_string(hertz));
}

class SdrDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(server.Error(), "");
        ASSERT_TRUE(atspi.Failure().isEmpty()) << atspi.Failure().toStdString();
        ASSERT_TRUE(install.Ready());
        // Between the weak station and the strong stereo one above it.
        install.WritePresets("[LastOne]\nLastChannel=9955\n");
        QProcessEnvironment variables = atspi.PlayerVariables();
        variables.insert(QStringLiteral("SOLVANE_TUNER"), QStringLiteral("rtl_tcp:") + QString::fromStdString(server.Address()));
        variables.insert(QStringLiteral("SOLVANE_TUNER_OUTPUT"), QStringLiteral("null"));
        variables.insert(QStringLiteral("SOLVANE_TUNER_REGION"), QStringLiteral("world"));
        player = install.Start(DesktopSession::Current().Display(), variables);
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
    }

    void TearDown() override { StopPlayer(player.get()); }

    static QProcessEnvironment Display()
    {
        QProcessEnvironment display;
        display.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
        return display;
    }

    bool ReadoutShows(const QString& text, int timeoutMs)
    {
        return WaitFor([&] { return Readout(GrabScreen(), origin) == text; }, timeoutMs);
    }

    bool ScreenReadersHear(const QString& text, int timeoutMs)
    {
        return WaitFor([&] { return atspi.Reader({QStringLiteral("readout")}) == text; }, timeoutMs);
    }

    bool NameFieldEmpty() const
    {
        return ScreenShows(GrabScreen(), SkinFile(QStringLiteral("RES\\MainBtn\\name_mask.bmp")), origin + QPoint(127, 101));
    }

    void ScanUp() { DesktopSession::Current().ClickAt(origin + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 168, 221)); }

    BandRecording band = LoadBandRecording(2048);
    RtlTcpServerProcess server{band.path};
    AtspiSession atspi{Display()};
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
};

// Up from between two stations a scan stops on the stereo one: its
// frequency, bars on the meter, the lamp lit and the name its RDS sends;
// the next one up is mono and sends no name.
TEST_F(SdrDesktop, ScanUpLandsOnTheTransmittersStationsWithTheirNameMeterAndLamp)
{
    const BandStation& stereo = Station(band, 99'700'000);
    const BandStation& mono = Station(band, 100'300'000);
    ASSERT_TRUE(stereo.stereo && stereo.rds);
    ASSERT_FALSE(mono.stereo || mono.rds);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("99.55"), 10000)) << Readout(GrabScreen(), origin).toStdString();
    ASSERT_TRUE(server.WaitForLog("set_freq", std::chrono::seconds(10))) << "the player never tuned the dongle";

    ScanUp();
    ASSERT_TRUE(ReadoutShows(QStringLiteral("99.70"), 10000)) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(ScreenReadersHear(QStringLiteral("99.70 MHz, ") + QString::fromStdString(stereo.ps), 10000))
        << atspi.Reader({QStringLiteral("readout")}).toStdString();
    EXPECT_FALSE(NameFieldEmpty());
    EXPECT_TRUE(WaitFor([&] { return StereoLamp(GrabScreen(), origin) == QLatin1String("stereo"); }, 5000))
        << StereoLamp(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(WaitFor([&] { return MeterBars(GrabScreen(), origin) >= 3; }, 5000)) << MeterBars(GrabScreen(), origin);

    ScanUp();
    ASSERT_TRUE(ReadoutShows(QStringLiteral("100.30"), 10000)) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(WaitFor([&] { return StereoLamp(GrabScreen(), origin) == QLatin1String("mono"); }, 5000))
        << StereoLamp(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(WaitFor([&] { return MeterBars(GrabScreen(), origin) >= 3; }, 5000)) << MeterBars(GrabScreen(), origin);
    EXPECT_TRUE(ScreenReadersHear(QStringLiteral("100.30 MHz"), 5000)) << atspi.Reader({QStringLiteral("readout")}).toStdString();
    EXPECT_TRUE(NameFieldEmpty());
}

}
