#include "desktop/RadioMenu.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "face/VolumeKnob.h"
#include "skin/SkinImage.h"
#include "timers/ClockMark.h"
#include "timers/SleepTimer.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

const QPoint OnMark(326, 227);

// The sleep timer on the face of the recording module, the clock moved by
// the test.
class SleepTimerTest : public RadioOpsFixture {
protected:
    TfrmRadio& On(std::uint32_t volume)
    {
        mixer.SetExternalVolume(volume);
        TfrmRadio& window = Shown(9640);
        QCoreApplication::processEvents();
        mixer.ClearWrites();
        start = now;
        return window;
    }

    // The clock this long after the timer was set, and the timer's look at it.
    void After(int seconds)
    {
        now = start.addSecs(seconds);
        radio->Sleep()->Tick();
        QCoreApplication::processEvents();
    }

    bool MarkShown() const { return FaceShows(320, 221, QStringLiteral("RES\\MainBtn\\sleep.bmp")); }
    bool MarkBare() const { return FaceShows(320, 221, QStringLiteral("RES\\MainBtn\\sleep_none.bmp")); }
    QString Hint() const { return radio->Sleep()->Mark()->HintAt(OnMark); }

    void Press(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(radio.get(), &press);
    }

    QDateTime start;
};

TEST_F(SleepTimerTest, FadesTheLastHalfMinuteThenSwitchesOffAndGivesTheVolumeBack)
{
    TfrmRadio& radio = On(24000);
    radio.Sleep()->Set(15);
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(Hint(), QStringLiteral("Sleep timer: the radio switches off in 15 minutes"));

    // Until the fade the volume is left alone.
    After(15 * 60 - 31);
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_EQ(Hint(), QStringLiteral("Sleep timer: the radio switches off in 1 minute"));

    const struct {
        int secondsLeft;
        std::uint32_t volume;
    } steps[] = {{30, 24000}, {20, 16000}, {10, 8000}, {1, 800}};
    for (const auto& [secondsLeft, volume] : steps) {
        SCOPED_TRACE(secondsLeft);
        After(15 * 60 - secondsLeft);
        EXPECT_EQ(mixer.Volume(), volume);
        const int step = KnobStepForVolume(volume, radio.VolumeUnit);
        EXPECT_EQ(state.VolumeStep, step);
        EXPECT_EQ(radio.imgVolDot->pos(), state.KnobPoints[step]);
        EXPECT_EQ(state.RadioMode, 1);
    }

    module->ClearLog();
    After(15 * 60);
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_TRUE(FaceChecks::Logged(ModuleLog(), "SetMode(0)"));
    EXPECT_EQ(mixer.Volume(), 24000u);
    EXPECT_EQ(radio.Sleep()->Chosen(), 0);
    EXPECT_TRUE(Hint().isEmpty());

    // The next start is as loud as before, without a mark.
    radio.ControlCommand(Slot::Power);
    EXPECT_EQ(state.VolumeStep, KnobStepForVolume(24000, radio.VolumeUnit));
    const QImage lit = Picture(QStringLiteral("RES\\main_on.jpg"));
    EXPECT_TRUE(FaceChecks::AreaIsPicture(Face(), QRect(320, 221, 13, 13), lit));
}

TEST_F(SleepTimerTest, PowerOffByHandEndsTheTimerAndAFadeUnderWay)
{
    TfrmRadio& radio = On(24000);
    radio.Sleep()->Set(30);
    After(30 * 60 - 15);
    ASSERT_EQ(mixer.Volume(), 12000u);

    radio.ControlCommand(Slot::Power);
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_EQ(mixer.Volume(), 24000u);
    EXPECT_EQ(radio.Sleep()->Chosen(), 0);
    EXPECT_TRUE(Hint().isEmpty());

    // The timer's end passes without switching the radio back on.
    After(31 * 60);
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_EQ(mixer.Volume(), 24000u);
}

TEST_F(SleepTimerTest, MenuAndKeyChooseTheMinutes)
{
    TfrmRadio& radio = On(24000);
    RadioMenu& menu = *radio.Menu();

    // Z steps as a radio's sleep button does.
    for (int minutes : {15, 30, 45, 60, 90, 0}) {
        Press(Qt::Key_Z);
        EXPECT_EQ(radio.Sleep()->Chosen(), minutes);
        EXPECT_EQ(MarkShown(), minutes != 0) << minutes;
        EXPECT_EQ(MarkBare(), minutes == 0) << minutes;
    }

    // The menu checks the choice that runs and names the minutes left.
    QAction* fortyFive = nullptr;
    for (QAction* choice : menu.SleepMenu()->actions())
        if (choice->data().toInt() == 45)
            fortyFive = choice;
    ASSERT_NE(fortyFive, nullptr);
    fortyFive->trigger();
    After(10 * 60);
    menu.PopupFromKeyboard();
    EXPECT_TRUE(fortyFive->isChecked());
    EXPECT_EQ(menu.SleepMenu()->title(), QStringLiteral("&Sleep Timer (35 min left)"));
    menu.Menu()->hide();

    // Off, nothing to switch off: the submenu is disabled and the key does
    // nothing.
    radio.ControlCommand(Slot::Power);
    menu.PopupFromKeyboard();
    EXPECT_FALSE(menu.SleepMenu()->menuAction()->isEnabled());
    menu.Menu()->hide();
    Press(Qt::Key_Z);
    EXPECT_EQ(radio.Sleep()->Chosen(), 0);
}

} // namespace
