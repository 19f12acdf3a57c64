/*
 * Drives MediaPlayer against a face built by RadioOpsFixture, with a logging module and mixer and
 * no D-Bus. Each case calls Player, which writes presets, shows the face tuned to a frequency and
 * creates the player, whose PropertiesChanged signals are collected in announced. The case then
 * issues commands or acts on the face directly, and runs Settle so queued work is done. Finally it
 * checks the module log, the radio state, the mixer writes and the announcements. The presets name
 * the stations at 8770 and 9140, and store channels 9000, 8770 and 9140 in that order.
 */
#include "desktop/MediaPlayer.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <limits>
#include <memory>

using namespace FaceChecks;

namespace {

// The face as a media player, without a bus: commands through the player
// must do what the face's own controls do, and every change, whoever made
// it, must be announced.
class MediaPlayerTest : public RadioOpsFixture {
protected:
    // Called once per case, before anything that needs the player. Mixer writes made while showing
    // the face are cleared first, so later checks see only the writes the case causes.
    MediaPlayer& Player(int tuned = 8770)
    {
        WritePresets("[LastOne]\nLastChannel=" + QByteArray::number(tuned) +
                     "\n[Station]\n8770=Kanal Zwei\n9140=Kanal Drei\n[Channel]\nNum=3\n1=9000\n2=8770\n3=9140\n");
        Shown(tuned);
        mixer.ClearWrites();
        m_player = std::make_unique<MediaPlayer>(*radio);
        // Every announcement, from any path, is kept in order. Cases clear the list before the
        // change they check.
        QObject::connect(m_player.get(), &MediaPlayer::PropertiesChanged,
                         [this](const QVariantMap& changed) { announced.push_back(changed); });
        return *m_player;
    }

    // Lets the queued commands and announcements run.
    void Settle()
    {
        // Runs several rounds, as one command may queue further work that needs its own pass.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
    }

    std::vector<QVariantMap> announced;

private:
    // Owned by the fixture, so the player lives as long as the case.
    std::unique_ptr<MediaPlayer> m_player;
};

TEST_F(MediaPlayerTest, DescribesTheStationPlaying)
{
    MediaPlayer& player = Player();
    EXPECT_EQ(player.PlaybackStatus(), QStringLiteral("Playing"));
    const QVariantMap metadata = player.Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Kanal Zwei"));
    EXPECT_EQ(metadata.value(QStringLiteral("solvane:frequency")).toInt(), 8770);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:comment")).toStringList(), QStringList{QStringLiteral("87.70 MHz")});
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/solvane/Station/8770"));
    EXPECT_TRUE(player.CanGoBetweenPresets());
}

TEST_F(MediaPlayerTest, StationWithoutANameIsTitledByItsFrequency)
{
    MediaPlayer& player = Player(9830);
    EXPECT_EQ(player.Metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("98.30 MHz"));
}

// What the station sends now titles what plays, and each new text is
// announced although nothing happened on the face.
TEST_F(MediaPlayerTest, RadioTextTitlesWhatPlaysWhileTheStationSendsOne)
{
    MediaPlayer& player = Player();
    Settle();
    announced.clear();
    // Waits up to three seconds for the first announcement and takes its title, if any. It then
    // empties the list so the next call sees only new announcements. An empty string means nothing
    // was announced in time.
    auto announcedTitle = [this] {
        QElapsedTimer waited;
        waited.start();
        while (announced.empty() && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const QString title = announced.empty() ? QString()
            : announced[0].value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")).toString();
        announced.clear();
        return title;
    };

    module->SetRadioText("Jazz till midnight");
    EXPECT_EQ(announcedTitle(), QStringLiteral("Jazz till midnight"));
    EXPECT_EQ(player.Metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Jazz till midnight"));
    module->SetRadioText("");
    // Clearing the text falls back to the station's name, Kanal Zwei at 8770.
    EXPECT_EQ(announcedTitle(), QStringLiteral("Kanal Zwei"));
}

TEST_F(MediaPlayerTest, PlayPauseSwitchesThePowerAsThePowerControl)
{
    MediaPlayer& player = Player();
    // The radio shown by Player is on, so PlayPause turns it off as the power control does.
    player.PlayPause();
    Settle();
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_TRUE(Logged(ModuleLog(), "SetMode(0)"));
    EXPECT_EQ(player.PlaybackStatus(), QStringLiteral("Stopped"));
    EXPECT_FALSE(player.CanGoBetweenPresets());

    // Pause and Stop leave a radio that is off alone; Play switches it on,
    // and a second Play does nothing more.
    module->ClearLog();
    player.Pause();
    player.Stop();
    Settle();
    EXPECT_TRUE(ModuleLog().empty());
    // Two Plays must give exactly one SetMode(1), which the count over the log checks.
    player.Play();
    player.Play();
    Settle();
    EXPECT_EQ(state.RadioMode, 1);
    const std::vector<std::string> log = ModuleLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("SetMode(1)")), 1);
    player.Stop();
    Settle();
    EXPECT_EQ(state.RadioMode, 0);
}

TEST_F(MediaPlayerTest, NextAndPreviousGoRoundThePresets)
{
    MediaPlayer& player = Player();
    std::vector<int> tuned;
    // From 8770 on channel 2, Next goes to channel 3 at 9140, then round to channel 1 at 9000,
    // then back to 8770.
    for (int i = 0; i < 3; ++i) {
        player.Next();
        Settle();
        tuned.push_back(module->TunedFrequency());
    }
    EXPECT_EQ(tuned, (std::vector<int>{9140, 9000, 8770}));
    EXPECT_TRUE(Readout(QStringLiteral("87.70")));
    player.Previous();
    Settle();
    EXPECT_EQ(module->TunedFrequency(), 9000);
    EXPECT_TRUE(Readout(QStringLiteral("90.00")));
}

TEST_F(MediaPlayerTest, RadioOffTakesNoPresetNorVolume)
{
    MediaPlayer& player = Player();
    // Powers the radio off through the face, so the player commands that follow meet a radio that
    // is off.
    radio->ControlCommand(Slot::Power);
    Settle();
    module->ClearLog();
    mixer.ClearWrites();
    const int step = state.VolumeStep;
    player.Next();
    player.SetVolume(1.0);
    Settle();
    EXPECT_TRUE(ModuleLog().empty());
    EXPECT_EQ(state.VolumeStep, step);
    EXPECT_TRUE(mixer.Writes().empty());
}

TEST_F(MediaPlayerTest, VolumeTurnsTheKnob)
{
    MediaPlayer& player = Player();
    // 0.5 × 24 is step 12. The mixer gets 12 × 2730, and the knob's dot moves to knob point 12.
    player.SetVolume(0.5);
    Settle();
    EXPECT_EQ(state.VolumeStep, 12);
    EXPECT_EQ(radio->imgVolDot->pos(), state.KnobPoints[12]);
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 12 * 2730}}));
    EXPECT_DOUBLE_EQ(player.Volume(), 0.5);
    // NaN maps to no step, so the knob stays where it was.
    player.SetVolume(std::numeric_limits<double>::quiet_NaN());
    Settle();
    EXPECT_EQ(state.VolumeStep, 12);
}

// A dialog of the program holds the face: the media controls wait for it
// as the mouse and the keys do.
TEST_F(MediaPlayerTest, OpenDialogHoldsTheCommands)
{
    MediaPlayer& player = Player();
    QDialog dialog;
    // The zero timer fires inside the dialog's own event loop, so the commands are issued while
    // the dialog is open. After it closes, the radio must still be on and at 8770.
    QTimer::singleShot(0, &dialog, [&] {
        player.PlayPause();
        player.Next();
        Settle();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(module->TunedFrequency(), 8770);
}

TEST_F(MediaPlayerTest, QuitRunsTheCloseSequence)
{
    MediaPlayer& player = Player();
    player.Quit();
    Settle();
    EXPECT_FALSE(radio->isVisible());
    EXPECT_TRUE(Logged(ModuleLog(), "CloseRadio()"));
}

TEST_F(MediaPlayerTest, RaiseShowsAMinimisedFace)
{
    MediaPlayer& player = Player();
    radio->ControlCommand(Slot::Minimise);
    ASSERT_TRUE(radio->isMinimized());
    player.Raise();
    Settle();
    EXPECT_FALSE(radio->isMinimized());
    EXPECT_TRUE(radio->isVisible());
}

// Changes made on the face, by the mouse, the keys, the mixer or another
// program, are announced once, with the new values only.
TEST_F(MediaPlayerTest, ChangesByAnyPathAreAnnounced)
{
    Player();
    const QPoint tuneUp = SlotPoint(state, Slot::TuneUp);
    // One step up from 8770 reaches 8775, which no station names. The new title is therefore its
    // frequency, and only Metadata is announced.
    radio->imgBackgroundMouseUp(Qt::LeftButton, tuneUp.x(), tuneUp.y());
    Settle();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].keys(), QStringList{QStringLiteral("Metadata")});
    EXPECT_EQ(announced[0].value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("87.75 MHz"));

    announced.clear();
    // 24 × 2730 set by another program is the knob's top step. It is announced as Volume 1.0
    // alone.
    mixer.SetExternalVolume(24 * 2730);
    Settle();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (QVariantMap{{QStringLiteral("Volume"), 1.0}}));

    announced.clear();
    // Power off changes both the status and whether presets can be reached, and both come in one
    // announcement.
    radio->ControlCommand(Slot::Power);
    Settle();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_EQ(announced[0].value(QStringLiteral("CanGoNext")).toBool(), false);

    // Nothing changed, nothing announced.
    announced.clear();
    // The radio is off now, so tuning up changes nothing and nothing may be announced.
    radio->imgBackgroundMouseUp(Qt::LeftButton, tuneUp.x(), tuneUp.y());
    Settle();
    EXPECT_TRUE(announced.empty());
}

TEST_F(MediaPlayerTest, ScanIsFollowedWhileItRuns)
{
    Player();
    // Shortened scan and tick intervals make the scan advance quickly.
    radio->tmrScan->setInterval(20);
    module->QueueScan(8, 9500);
    module->SetTickInterval(20);
    radio->ControlCommand(Slot::ScanUp);
    Settle();
    // Expects announcements along the way, the last of which carries the frequency where the scan
    // stopped.
    ASSERT_GE(announced.size(), 2u);
    EXPECT_EQ(announced.back().value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("solvane:frequency")),
              9500);
}

} // namespace
