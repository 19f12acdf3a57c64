// The ALSA mixer on a desktop whose sound goes through a sound server:
// ALSA's default is the plugin of PulseAudio (libasound2-plugins, here
// served by pipewire-pulse) or of PipeWire (pipewire-alsa), and the face
// must follow the knob and the mute button as on a sound card.
#include "Mixer.h"
#include "SoundServer.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <memory>

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

namespace {

// ALSA's configuration for this process: only the given default control.
// The system's own (/etc/alsa/conf.d) is left out, as it may make either
// plugin the default.
void UseAlsaDefault(const SoundServer& server, const QByteArray& name, const QByteArray& control)
{
    const QString path = server.Path(QString::fromLatin1(name) + QStringLiteral(".conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ctl.!default " + control + "\n");
    file.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(path));
    // ALSA keeps the configuration it read first for the whole process.
    snd_config_update_free_global();
}

void RunEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// One server for all cases: it takes a second to come up.
class SoundServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { server = std::make_unique<SoundServer>(); }
    void TearDown() override { server.reset(); }

    static std::unique_ptr<SoundServer> server;
};

std::unique_ptr<SoundServer> SoundServerEnvironment::server;
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

class MixerSoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Failure().isEmpty()) << server.Failure().toStdString();
        server.PointClientsHere();
        ASSERT_TRUE(
            server.Wpctl({QStringLiteral("set-mute"), QStringLiteral("@DEFAULT_AUDIO_SINK@"), QStringLiteral("0")}));
        ASSERT_TRUE(
            server.Wpctl({QStringLiteral("set-volume"), QStringLiteral("@DEFAULT_AUDIO_SINK@"), QStringLiteral("0.8")}));
    }

    const SoundServer& server = *SoundServerEnvironment::server;
};

class MixerThroughPlugin : public MixerSoundServer, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MixerSoundServer::SetUp();
        if (HasFatalFailure())
            return;
        const QByteArray plugin = GetParam();
        UseAlsaDefault(server, plugin, "{ type " + plugin + " }");
        mixer = OpenSystemMixer();
        ASSERT_TRUE(mixer) << "no mixer through the " << plugin.constData() << " plugin";
        // What the server told before the test's writes is not counted.
        RunEventLoop(200);
        mixer->SetChangeHandler([this] { ++announced; });
    }

    std::unique_ptr<Mixer> mixer;
    int announced = 0;
};

// The face redraws the mute button and the knob when the mixer announces a
// change: a write of its own must be announced whether or not the plugin
// tells its client of it, and once, not twice where it does.
TEST_P(MixerThroughPlugin, OwnWritesReachTheServerAndAreAnnouncedOnce)
{
    ASSERT_TRUE(mixer->HasSpeakers());
    ApplyMixerControl(mixer.get(), 4, 1);
    RunEventLoop(500);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 1);
    EXPECT_TRUE(server.DefaultSinkVolume().endsWith(QLatin1String("[MUTED]"))) << server.DefaultSinkVolume().toStdString();

    ApplyMixerControl(mixer.get(), 2, 32768);
    RunEventLoop(500);
    EXPECT_EQ(announced, 2);
    EXPECT_NEAR(ApplyMixerControl(mixer.get(), 1, 0), 32768, 700);
    EXPECT_TRUE(server.DefaultSinkVolume().startsWith(QLatin1String("Volume: 0.5"))) << server.DefaultSinkVolume().toStdString();
}

// Another program's change (the desktop's volume applet) comes from the
// server.
TEST_P(MixerThroughPlugin, AnotherClientsMuteIsAnnounced)
{
    ASSERT_TRUE(server.Wpctl({QStringLiteral("set-mute"), QStringLiteral("@DEFAULT_AUDIO_SINK@"), QStringLiteral("1")}));
    RunEventLoop(500);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 1);
}

// The mixer opened on a thread while the program goes on is the device
// itself: its writes reach the server, another client's changes are
// announced to the thread that took it, and a second take opens it anew.
TEST_P(MixerThroughPlugin, AMixerOpenedOnAThreadIsTheDevice)
{
    MixerOpening opening;
    mixer = opening.Take();
    ASSERT_TRUE(mixer);
    RunEventLoop(200);
    mixer->SetChangeHandler([this] { ++announced; });
    ApplyMixerControl(mixer.get(), 4, 1);
    EXPECT_TRUE(server.DefaultSinkVolume().endsWith(QLatin1String("[MUTED]"))) << server.DefaultSinkVolume().toStdString();
    ASSERT_TRUE(server.Wpctl({QStringLiteral("set-mute"), QStringLiteral("@DEFAULT_AUDIO_SINK@"), QStringLiteral("0")}));
    RunEventLoop(500);
    EXPECT_GE(announced, 1);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 0);
    EXPECT_TRUE(opening.Take());
}

INSTANTIATE_TEST_SUITE_P(Plugins, MixerThroughPlugin, ::testing::Values("pulse", "pipewire"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A default control without "Master" (a card with only "PCM", here the
// server's control renamed) leaves the knob and mute without a mixer, and
// the program says so, once.
TEST_F(MixerSoundServer, NoMasterOnTheDefaultControlIsSaidOnce)
{
    UseAlsaDefault(server, "nomaster",
                   "{ type remap child { type pulse } remap {\n"
                   "  \"iface=MIXER,name='Master Playback Volume'\" \"iface=MIXER,name='PCM Playback Volume'\"\n"
                   "  \"iface=MIXER,name='Master Playback Switch'\" \"iface=MIXER,name='PCM Playback Switch'\"\n"
                   "} }");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OpenSystemMixer(), nullptr);
    EXPECT_EQ(OpenSystemMixer(), nullptr);
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count(QStringLiteral("no \"Master\"")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("volume knob"))) << said.toStdString();
}

} // namespace
