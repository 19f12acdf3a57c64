/*
 * Drives the radio's main window through the accessibility interfaces Qt exposes for it, rather
 * than through clicks or keys. Each test writes a preset file, shows the window tuned to 96.40 MHz
 * and takes the window's root interface. It then finds buttons, the channel list, the readout, the
 * volume knob and the progress bar by role and name. The tests press them or read their text,
 * state, value and key bindings. The results are checked against the recording module's log, the
 * fixture's radio state and mixer writes, and the readout the face draws.
 */
#include "desktop/FaceKeys.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "findall/FindAllStations.h"
#include "timers/RadioAlarm.h"
#include "timers/SleepTimer.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTimer>

#include <functional>

using namespace FaceChecks;

namespace {

// Builds a preset file with count channels, where channel n sits at 8750 + 10 * n (channel 2 is
// 8770, channel 14 is 8890). Names are stored for 8770 and 9640, and 9640 is the last channel, so
// a test starts tuned to a named station that is not one of the channel rows.
QByteArray Presets(int count)
{
    QByteArray presets = "[LastOne]\nLastChannel=9640\n[Station]\n8770=Kanal Zwei\n9640=Welle Neun\n[Channel]\nNum=" +
                         QByteArray::number(count) + "\n";
    for (int channel = 1; channel <= count; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 10 * channel) + "\n";
    return presets;
}

// The face as a screen reader reaches it: through the interfaces Qt hands
// to assistive technology, without a bus in between.
class FaceAccessibleTest : public RadioOpsFixture {
protected:
    // Writes presets for the given number of channels and shows the window tuned to 9640. Returns
    // the accessible root, which may be null, so callers that rely on it assert first.
    QAccessibleInterface* Face(int channels = 3)
    {
        WritePresets(Presets(channels));
        TfrmRadio& window = Shown(9640);
        return QAccessible::queryAccessibleInterface(&window);
    }

    // The part of the face (or of its channel list) of that role and name.
    static QAccessibleInterface* Part(QAccessibleInterface* parent, QAccessible::Role role, const QString& name)
    {
        // Depth-first search in child order: each child is tested, then searched, before its next
        // sibling is looked at. The first match wins, and null means nothing in the subtree
        // matched.
        for (int index = 0; index < parent->childCount(); ++index) {
            QAccessibleInterface* part = parent->child(index);
            if (part->role() == role && part->text(QAccessible::Name) == name)
                return part;
            if (QAccessibleInterface* inner = Part(part, role, name))
                return inner;
        }
        return nullptr;
    }

    static QAccessibleInterface* Button(QAccessibleInterface* face, const char* name)
    {
        return Part(face, QAccessible::Button, QString::fromLatin1(name));
    }

    // Looks only at direct children and returns the first of that role. It is used for parts that
    // occur once under the face, such as the readout, the channel list and the progress bar.
    static QAccessibleInterface* OfRole(QAccessibleInterface* parent, QAccessible::Role role)
    {
        for (int index = 0; index < parent->childCount(); ++index)
            if (parent->child(index)->role() == role)
                return parent->child(index);
        return nullptr;
    }

    // Presses as assistive technology does; the command runs as an event of
    // its own.
    static void Press(QAccessibleInterface* part)
    {
        // The ASSERT returns from Press only, not from the calling test. A part with no action
        // interface therefore stops the press, and the test goes on to its later checks.
        ASSERT_NE(part->actionInterface(), nullptr);
        EXPECT_EQ(part->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        part->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Lets the command posted by doAction run before the caller inspects the log or the state.
        QCoreApplication::processEvents();
    }

    // Collects the names of the list's rows in order. For each row it also checks that the row is
    // a list item and that indexOfChild maps it back to its own index.
    static QStringList Items(QAccessibleInterface* list)
    {
        QStringList items;
        for (int index = 0; index < list->childCount(); ++index) {
            EXPECT_EQ(list->child(index)->role(), QAccessible::ListItem);
            EXPECT_EQ(list->indexOfChild(list->child(index)), index);
            items << list->child(index)->text(QAccessible::Name);
        }
        return items;
    }
};

// The radio starts switched on. Each control must be a direct, enabled child of the face, lying
// within the face's rectangle, and the power button starts out checked.
TEST_F(FaceAccessibleTest, ControlsAreButtonsNamedByTheirHints)
{
    QAccessibleInterface* face = Face();
    ASSERT_NE(face, nullptr);
    for (const char* name : {"Power On/Off", "Minimize", "Exit", "Store Station", "Edit Stations", "Earphone",
                             "Mute On/Off", "Tune Down", "Scan Down", "Stop Scan", "Scan Up", "Tune Up", "Volume Up",
                             "Volume Down", "Previous Page", "Next Page"}) {
        QAccessibleInterface* button = Part(face, QAccessible::Button, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->parent(), face) << name;
        EXPECT_EQ(face->child(face->indexOfChild(button)), button) << name;
        EXPECT_FALSE(button->state().disabled) << name;
        EXPECT_TRUE(face->rect().contains(button->rect())) << name;
    }
    EXPECT_TRUE(Part(face, QAccessible::Button, QStringLiteral("Power On/Off"))->state().checked);
}

TEST_F(FaceAccessibleTest, PressRunsTheControlsCommandAndTheReadoutFollows)
{
    QAccessibleInterface* face = Face();
    QAccessibleInterface* readout = OfRole(face, QAccessible::StaticText);
    ASSERT_NE(readout, nullptr);
    // Shown(9640) tuned the face to 96.40, and with no name at start-up the readout holds just the
    // digits and unit.
    EXPECT_EQ(readout->text(QAccessible::Name), QStringLiteral("96.40 MHz"));
    module->ClearLog();

    Press(Part(face, QAccessible::Button, QStringLiteral("Tune Up")));
    // One tuning step up, then two frequency reads, moves 96.40 to 96.45, so a step is 0.05 MHz.
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"OneStep(1)", "GetFrequency(0)", "GetFrequency(0)"}));
    EXPECT_TRUE(Readout(QStringLiteral("96.45")));
    EXPECT_EQ(readout->text(QAccessible::Name), QStringLiteral("96.45 MHz"));

    QAccessibleInterface* mute = Part(face, QAccessible::Button, QStringLiteral("Mute On/Off"));
    EXPECT_FALSE(mute->state().checked);
    Press(mute);
    EXPECT_EQ(state.MuteOn, 1);
    EXPECT_TRUE(mute->state().checked);

    const int step = state.VolumeStep;
    Press(Part(face, QAccessible::Button, QStringLiteral("Volume Up")));
    EXPECT_EQ(state.VolumeStep, step + 1);

    // The output button is named by what it switches to, as its hint is.
    Press(Part(face, QAccessible::Button, QStringLiteral("Earphone")));
    // After switching to the earphone, the same button is found under the name of the other
    // output.
    EXPECT_NE(Part(face, QAccessible::Button, QStringLiteral("Speaker")), nullptr);
}

TEST_F(FaceAccessibleTest, PresetRowsAreItemsOfTheirPageThatTuneWhenPressed)
{
    // With 14 channels the first page holds rows 1 to 12. Each row is named "number, MHz" and adds
    // the stored name when there is one. For example, row 2 is 8750 + 20 = 8770, which carries
    // "Kanal Zwei".
    QAccessibleInterface* face = Face(14);
    QAccessibleInterface* list = OfRole(face, QAccessible::List);
    ASSERT_NE(list, nullptr);
    const QStringList firstPage = Items(list);
    ASSERT_EQ(firstPage.size(), 12);
    EXPECT_EQ(firstPage[0], QStringLiteral("1, 87.60"));
    EXPECT_EQ(firstPage[1], QStringLiteral("2, 87.70, Kanal Zwei"));
    EXPECT_EQ(firstPage[11], QStringLiteral("12, 88.70"));

    Press(list->child(1));
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 8770)"));
    EXPECT_TRUE(Readout(QStringLiteral("87.70")));
    // After a preset the readout adds the station name to the digits.
    EXPECT_EQ(OfRole(face, QAccessible::StaticText)->text(QAccessible::Name), QStringLiteral("87.70 MHz, Kanal Zwei"));

    Press(Part(face, QAccessible::Button, QStringLiteral("Next Page")));
    // The same list interface now holds page 2: channels 13 and 14, at 8880 and 8890. Its second
    // row must tune to 8890.
    EXPECT_EQ(Items(list), (QStringList{QStringLiteral("13, 88.80"), QStringLiteral("14, 88.90")}));
    module->ClearLog();
    Press(list->child(1));
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 8890)"));
}

// The readout says what the face shows: its digits, and the name in the
// name field, stored or broadcast, only while the field shows it.
TEST_F(FaceAccessibleTest, TheReadoutSaysWhatTheFaceShows)
{
    QAccessibleInterface* face = Face();
    // The window reference is captured by the step lambdas below, which call its handlers directly
    // instead of going through the accessible interfaces.
    TfrmRadio& window = *radio;
    QAccessibleInterface* readout = OfRole(face, QAccessible::StaticText);
    ASSERT_NE(readout, nullptr);
    const struct {
        const char* step;
        std::function<void()> act;
        const char* said; // null: the digits the pointer's drag shows, with no name
    } steps[] = {
        // 96.40 is no channel of the first page: the start shows no name.
        {"start", [] {}, "96.40 MHz"},
        {"stop", [&] { window.ControlCommand(Slot::Stop); }, "96.40 MHz, Welle Neun"},
        {"tune up", [&] { window.ControlCommand(Slot::TuneUp); }, "96.45 MHz"},
        {"broadcast name",
         [&] {
             // Signal level, a flag and a broadcast name. The timer tick that follows polls the
             // module, so the face picks the name up.
             module->SetReception(90, 1, "RADIO ON");
             window.tmrTimeTimer();
         },
         "96.45 MHz, RADIO ON"},
        {"preset", [&] { window.PresetCommand(2); }, "87.70 MHz, Kanal Zwei"},
        {"drag",
         [&] {
             // Presses on the dot at (11, 6) and drags it 105 pixels right. The digits it then
             // shows are not a fixed value, so only the absence of a name is checked.
             window.DotDown(Qt::LeftButton, 11, 6);
             window.DotMove(11 + 105, 6);
         },
         nullptr},
    };
    for (const auto& step : steps) {
        // Steps run in order and share one window, so each step starts from where the step before
        // it left the face.
        step.act();
        const QString said = readout->text(QAccessible::Name);
        if (step.said)
            EXPECT_EQ(said, QString::fromLatin1(step.said)) << step.step;
        else
            EXPECT_FALSE(said.contains(QLatin1Char(','))) << step.step << ": " << said.toStdString();
        // Whatever was said, the text before " MHz" must be the digits the face shows, as checked
        // by the fixture's Readout.
        ASSERT_TRUE(said.contains(QStringLiteral(" MHz"))) << step.step;
        EXPECT_TRUE(Readout(said.section(QStringLiteral(" MHz"), 0, 0))) << step.step << ": " << said.toStdString();
    }
}

// The knob is a slider whose value is its step; a reader setting the value
// turns the knob as a click on that step does.
TEST_F(FaceAccessibleTest, TheKnobsValueIsItsStep)
{
    QAccessibleInterface* face = Face();
    QAccessibleInterface* knob = Part(face, QAccessible::Slider, QStringLiteral("Volume"));
    ASSERT_NE(knob, nullptr);
    QAccessibleValueInterface* value = knob->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    // The knob's range is steps 0 to 24, and its value follows the radio state's VolumeStep.
    EXPECT_EQ(value->maximumValue().toInt(), 24);
    EXPECT_EQ(value->currentValue().toInt(), state.VolumeStep);

    Press(Button(face, "Volume Up"));
    EXPECT_EQ(value->currentValue().toInt(), state.VolumeStep);
    value->setCurrentValue(12);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.VolumeStep, 12);
    // Setting the value goes through the same volume path as a click: the mixer gets the volume
    // unit times the step.
    EXPECT_EQ(radio->MixerVolume, radio->VolumeUnit * 12);
    // Values above 24, below 0 or not numbers are ignored, and the step stays at 12.
    for (const QVariant& refused : {QVariant(25), QVariant(-1), QVariant(QStringLiteral("loud"))}) {
        value->setCurrentValue(refused);
        QCoreApplication::processEvents();
        EXPECT_EQ(state.VolumeStep, 12) << refused.toString().toStdString();
    }

    Press(Button(face, "Power On/Off"));
    ASSERT_EQ(state.RadioMode, 0);
    // With the radio off the knob reports itself disabled, and a value written to it changes
    // nothing.
    EXPECT_TRUE(knob->state().disabled);
    value->setCurrentValue(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.VolumeStep, 12);
}

// Each action is bound to the keys the help box lists for it, as the
// accelerator of an AT-SPI key binding ("mnemonic;path;accelerator").
TEST_F(FaceAccessibleTest, ActionsCarryTheirKeys)
{
    QAccessibleInterface* face = Face(12);
    // Joins the press action's bindings with ';'. An empty mnemonic and an empty path therefore
    // leave the text starting with ";;", followed by the accelerator.
    const auto binding = [](QAccessibleInterface* part) {
        return part->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()).join(
            QLatin1Char(';'));
    };
    const struct {
        const char* button;
        const char* keys;
    } buttons[] = {
        {"Power On/Off", "P"},         {"Exit", "Ctrl+Q, Alt+F4"}, {"Scan Up", "Shift+Right, PgUp"},
        {"Tune Down", "Left"},         {"Volume Up", "Up, +"},     {"Next Page", "]"},
        {"Store Station", "Ctrl+S"},
    };
    for (const auto& check : buttons) {
        QAccessibleInterface* button = Button(face, check.button);
        ASSERT_NE(button, nullptr) << check.button;
        EXPECT_EQ(binding(button), QStringLiteral(";;") + QLatin1String(check.keys)) << check.button;
        // Each key text must also appear word for word in the help box's text, so the help and the
        // bindings cannot drift apart.
        EXPECT_TRUE(FaceKeysHelp().contains(QLatin1String(check.keys))) << check.button;
    }
    QAccessibleInterface* list = OfRole(face, QAccessible::List);
    ASSERT_EQ(list->childCount(), 12);
    // Rows 1 to 9 are bound to digits 1 to 9, row 10 to 0, and rows 11 and 12 to F11 and F12.
    EXPECT_EQ(binding(list->child(0)), QStringLiteral(";;1"));
    EXPECT_EQ(binding(list->child(9)), QStringLiteral(";;0"));
    EXPECT_EQ(binding(list->child(11)), QStringLiteral(";;F12"));
}

// With the radio off the face's controls that need it take no press, as
// they take no click.
TEST_F(FaceAccessibleTest, WithTheRadioOffOnlyPowerMinimiseAndExitAct)
{
    QAccessibleInterface* face = Face();
    QAccessibleInterface* power = Part(face, QAccessible::Button, QStringLiteral("Power On/Off"));
    // Presses power to switch off. The logs are then cleared, so any later entry must come from a
    // control that should have refused.
    Press(power);
    ASSERT_EQ(state.RadioMode, 0);
    EXPECT_FALSE(power->state().checked);
    module->ClearLog();
    mixer.ClearWrites();
    const int step = state.VolumeStep;

    for (const char* name : {"Tune Up", "Scan Up", "Mute On/Off", "Volume Up", "Next Page"}) {
        QAccessibleInterface* button = Part(face, QAccessible::Button, QString::fromLatin1(name));
        EXPECT_TRUE(button->state().disabled) << name;
        // Each button is pressed even though it is disabled, to prove that the press does nothing.
        Press(button);
    }
    QAccessibleInterface* list = OfRole(face, QAccessible::List);
    ASSERT_GT(list->childCount(), 0);
    EXPECT_TRUE(list->child(0)->state().disabled);
    Press(list->child(0));
    EXPECT_TRUE(ModuleLog().empty());
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_EQ(state.VolumeStep, step);
    // With the radio off the readout's name is empty.
    EXPECT_EQ(OfRole(face, QAccessible::StaticText)->text(QAccessible::Name), QString());

    // Minimize stays enabled with the radio off, and power still switches the radio back on.
    EXPECT_FALSE(Part(face, QAccessible::Button, QStringLiteral("Minimize"))->state().disabled);
    Press(power);
    EXPECT_EQ(state.RadioMode, 1);
}

// The marks beside the clock and find all stations' progress, which the
// face draws as pictures, are parts of their own while they are up.
TEST_F(FaceAccessibleTest, ClockMarksAndFindAllProgressAreNamedWhileUp)
{
    QAccessibleInterface* face = Face();
    const auto description = [&](const char* name) {
        QAccessibleInterface* part = Part(face, QAccessible::StaticText, QLatin1String(name));
        return part && !part->state().invisible ? part->text(QAccessible::Description) : QStringLiteral("<none>");
    };
    EXPECT_EQ(description("Sleep timer"), QStringLiteral("<none>"));
    radio->Sleep()->Set(15);
    EXPECT_EQ(description("Sleep timer"), QStringLiteral("Sleep timer: the radio switches off in 15 minutes"));
    // The sleep marker covers a 13 by 13 square at (320, 221) on the window, mapped to screen
    // coordinates.
    EXPECT_EQ(Part(face, QAccessible::StaticText, QStringLiteral("Sleep timer"))->rect(),
              QRect(radio->mapToGlobal(QPoint(320, 221)), QSize(13, 13)));
    radio->Sleep()->Set(0);
    EXPECT_EQ(description("Sleep timer"), QStringLiteral("<none>"));
    radio->Alarm()->Set({true, QTime(6, 45), 2});
    EXPECT_EQ(description("Alarm"), QStringLiteral("Alarm at 06:45 on channel 2"));

    QAccessibleInterface* progress = OfRole(face, QAccessible::ProgressBar);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->state().invisible);
    // A tick interval of 1 keeps the pass short. Stations at 88.00 and 102.00 MHz give the pass
    // exactly one find below 95.00 MHz, and the chooser that returns nothing keeps the pass from
    // acting on its finds.
    Module().SetTickInterval(1);
    Module().SetStation(8800, "NORTH");
    Module().SetStation(10200, "SOUTH");
    radio->FindAll()->SetChooser([](const QList<FoundStation>&, const QList<int>&) { return std::nullopt; });
    QString name;
    QString told;
    int percent = -1;
    bool invisible = true;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int tuned = module->TunedFrequency();
        // Samples the progress bar only once, the first time the tuner is between 95.00 and 100.00
        // MHz. By then 88.00 has been passed and 102.00 has not, so exactly one station has been
        // found and the pass is partway through.
        if (percent < 0 && tuned > 9500 && tuned < 10000) {
            name = progress->text(QAccessible::Name);
            told = progress->text(QAccessible::Description);
            percent = progress->valueInterface()->currentValue().toInt();
            invisible = progress->state().invisible;
        }
    });
    watch.start();
    // The timer's samples, and so the checks below, rely on the timer firing while Run is still
    // going.
    radio->FindAll()->Run();
    EXPECT_EQ(name, QStringLiteral("Finding stations"));
    EXPECT_TRUE(told.endsWith(QStringLiteral(" MHz, 1 station found"))) << told.toStdString();
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_FALSE(invisible);
    EXPECT_TRUE(progress->state().invisible) << "gone once the pass has ended";
}

} // namespace
