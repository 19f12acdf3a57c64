/*
 * Tests recording the current station to a file. Each case points HOME into its own folder and
 * shows the radio tuned to a station whose name holds a slash and colons. It starts or stops a
 * recording by key, menu or direct call, then checks the module's log, the face's lamp, its hint
 * and accessible text, and the messages shown. Other cases cover what ends a recording, when the
 * command is disabled, how refusals are reported, where the music folder lies, and how station
 * names become file names.
 */
#include "desktop/RadioMenu.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "findall/FindAllStations.h"
#include "timers/ClockMark.h"
#include "timers/RadioRecording.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// A point inside the record lamp where its hint is read.
const QPoint OnLamp(358, 227);

// Channel 1 and the last channel are both 9850, the one station with a name, so the recorded file
// is named after it.
const QByteArray Presets = "[LastOne]\nLastChannel=9850\n[Channel]\nNum=9\n1=9850\n2=8910\n3=9010\n4=9170\n"
                           "5=9390\n6=9640\n7=9810\n8=10010\n9=10330\n[Station]\n9850=Radio Z/rich: Mitte\n";

// Recording on the face of the recording module, its music folder in the
// case's own home.
class RadioRecordingTest : public RadioOpsFixture {
protected:
    // HOME is moved into the case's temporary folder and XDG_CONFIG_HOME is unset, so the music
    // folder and user-dirs.dirs are looked up there; the destructor puts both back, unsetting
    // XDG_CONFIG_HOME again when it was read as null.
    RadioRecordingTest()
    {
        m_home = qgetenv("HOME");
        m_configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~RadioRecordingTest() override
    {
        qputenv("HOME", m_home);
        if (m_configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_configHome);
    }

    TfrmRadio& On()
    {
        WritePresets(Presets);
        TfrmRadio& window = Shown(9850);
        QCoreApplication::processEvents();
        return window;
    }

    void Press(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(radio.get(), &press);
    }

    QString Music() const { return dir.filePath(QStringLiteral("home/Music/Solvane")); }
    bool LampLit() const { return FaceShows(352, 221, QStringLiteral("RES\\MainBtn\\record.bmp")); }
    bool LampBare() const { return FaceShows(352, 221, QStringLiteral("RES\\MainBtn\\record_none.bmp")); }
    // Count needs an exact entry, while Starts counts every entry beginning with "StartRecording("
    // whatever its path and name.
    int Count(const std::string& entry) const
    {
        const std::vector<std::string> log = ModuleLog();
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    int Starts() const
    {
        int starts = 0;
        for (const std::string& entry : ModuleLog())
            starts += entry.rfind("StartRecording(", 0) == 0 ? 1 : 0;
        return starts;
    }
    // Opens the menu as from the keyboard, reads whether the record action is enabled, and hides
    // the menu so the next step starts with none shown.
    bool MenuOffers()
    {
        radio->Menu()->PopupFromKeyboard();
        const bool enabled = radio->Menu()->RecordAction()->isEnabled();
        radio->Menu()->Menu()->hide();
        return enabled;
    }

    // What a screen reader is told of the lamp: "<none>" while it is down.
    QString LampAsRead() const
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(radio.get());
        for (int index = 0; index < face->childCount(); ++index) {
            QAccessibleInterface* part = face->child(index);
            if (part->role() == QAccessible::StaticText && part->text(QAccessible::Name) == QLatin1String("Recording"))
                return part->state().invisible ? QStringLiteral("<none>") : part->text(QAccessible::Description);
        }
        return QStringLiteral("<none>");
    }

    QByteArray m_home;
    QByteArray m_configHome;
};

TEST_F(RadioRecordingTest, KeyRecordsTheStationUnderItsNameAndStopsAgain)
{
    TfrmRadio& radio = On();
    EXPECT_FALSE(LampLit());
    EXPECT_TRUE(MenuOffers());
    Press(Qt::Key_R);
    // The file lands in the music folder under the station name with / and : turned into _, then
    // the time as dashed date and clock, then .opus; the hint and the menu text also show the
    // elapsed 0:00.
    const QString path = Music() + QStringLiteral("/Radio Z_rich_ Mitte 2026-12-11 09-05-07.opus");
    EXPECT_TRUE(FaceChecks::Logged(ModuleLog(), "StartRecording(" + path.toStdString() + ", Radio Z/rich: Mitte)"));
    EXPECT_TRUE(QDir(Music()).exists()) << "the folder is made for the module";
    EXPECT_TRUE(radio.Recording()->Running());
    EXPECT_TRUE(LampLit());
    EXPECT_EQ(radio.Recording()->Mark()->HintAt(OnLamp),
              QStringLiteral("Recording: 0:00 (Radio Z_rich_ Mitte 2026-12-11 09-05-07.opus)"));
    EXPECT_EQ(LampAsRead(), QStringLiteral("Recording: 0:00 (Radio Z_rich_ Mitte 2026-12-11 09-05-07.opus)"))
        << "screen readers reach the lamp by name, its hint as its description";
    radio.Menu()->PopupFromKeyboard();
    EXPECT_EQ(radio.Menu()->RecordAction()->text(), QStringLiteral("Stop &Recording (0:00)"));
    radio.Menu()->Menu()->hide();

    // A second press stops the recording once, bares the lamp and empties both the hint and the
    // accessible text.
    Press(Qt::Key_R);
    EXPECT_EQ(Count("StopRecording()"), 1);
    EXPECT_FALSE(radio.Recording()->Running());
    EXPECT_TRUE(LampBare());
    EXPECT_TRUE(radio.Recording()->Mark()->HintAt(OnLamp).isEmpty());
    EXPECT_EQ(LampAsRead(), QStringLiteral("<none>"));
}

// Tuning elsewhere, a scan (find all stations too, though it ends where it
// began), power off and close each end the recording once; staying on the
// station does not.
TEST_F(RadioRecordingTest, LeavingTheStationEndsTheRecording)
{
    const struct {
        const char* how;
        std::function<void(TfrmRadio&)> act;
        int stops;
    } cases[] = {
        {"the same channel again", [](TfrmRadio& radio) { radio.PresetCommand(1); }, 0},
        {"a step", [](TfrmRadio& radio) { radio.ControlCommand(Slot::TuneUp); }, 1},
        {"a scan", [](TfrmRadio& radio) { radio.ControlCommand(Slot::ScanUp); }, 1},
        {"find all stations, back on the station after the pass",
         [this](TfrmRadio& radio) {
             // Adds a station at 10200 and a chooser that takes none of the found stations, so the
             // pass returns to where it began yet still stops the recording.
             Module().SetTickInterval(1);
             Module().SetStation(10200, "SOUTH");
             radio.FindAll()->SetChooser([](const QList<FoundStation>&, const QList<int>&) { return std::nullopt; });
             radio.FindAll()->Run();
         },
         1},
        {"power off", [](TfrmRadio& radio) { radio.ControlCommand(Slot::Power); }, 1},
        {"close", [this](TfrmRadio&) { Close(); }, 1},
    };
    // Each case starts from a fresh window and module so that logs and state do not carry over.
    // The log is cleared after Start so only the act's StopRecording entries count, and a
    // recording still runs exactly when no stop was expected.
    for (const auto& [how, act, stops] : cases) {
        SCOPED_TRACE(how);
        radio.reset();
        module.reset();
        TfrmRadio& window = On();
        ASSERT_TRUE(window.Recording()->Start());
        module->ClearLog();
        act(window);
        EXPECT_EQ(Count("StopRecording()"), stops);
        EXPECT_EQ(window.Recording()->Running(), stops == 0);
        if (std::string(how) == "close") {
            const std::vector<std::string> log = ModuleLog();
            EXPECT_LT(std::find(log.begin(), log.end(), "StopRecording()"),
                      std::find(log.begin(), log.end(), "CloseRadio()"))
                << "the file is closed before the tuner";
        }
    }
}

TEST_F(RadioRecordingTest, NothingToRecordLeavesTheCommandDisabled)
{
    const struct {
        const char* why;
        RecordingModule::Variant variant;
        int state;
        bool off;
    } cases[] = {
        {"a module without recording", RecordingModule::Variant::WithoutOptional, 1, false},
        {"a tuner without sound", RecordingModule::Variant::Complete, 0, false},
        {"the radio off", RecordingModule::Variant::Complete, 1, true},
    };
    // Each case removes one thing the command needs: the module's recording feature, the value
    // SetRecording gives, or power. Neither the menu nor the R key may then start a recording.
    for (const auto& [why, variant, answer, off] : cases) {
        SCOPED_TRACE(why);
        radio.reset();
        module.reset();
        moduleVariant = variant;
        Module().SetRecording(answer);
        TfrmRadio& window = On();
        if (off)
            window.ControlCommand(Slot::Power);
        module->ClearLog();
        EXPECT_FALSE(MenuOffers());
        Press(Qt::Key_R);
        EXPECT_FALSE(window.Recording()->Running());
        EXPECT_EQ(Starts(), 0);
    }
}

TEST_F(RadioRecordingTest, RefusalsAndAFullDiskAreToldOnce)
{
    TfrmRadio& radio = On();
    // A start that the module answers with -ENOSPC leaves no recording and shows one message with
    // the path and the system's text for ENOSPC.
    Module().SetRecording(1, -ENOSPC);
    Press(Qt::Key_R);
    EXPECT_FALSE(radio.Recording()->Running());
    EXPECT_FALSE(LampLit());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to record to ") + Music() +
                                          QStringLiteral("/Radio Z_rich_ Mitte 2026-12-11 09-05-07.opus: ") +
                                          QString::fromLocal8Bit(std::strerror(ENOSPC)));

    // The module ends the recording by itself and says why once.
    messages.shown.clear();
    Module().SetRecording(1, 1);
    ASSERT_TRUE(radio.Recording()->Start());
    // The module's reason is shown after the file's path, and the second Poll checks that it is
    // not shown again.
    Module().SetRecording(1, 1, "stopped: disk full");
    radio.Recording()->Poll();
    EXPECT_FALSE(radio.Recording()->Running());
    EXPECT_TRUE(LampBare());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The recording ") + radio.Recording()->Path() +
                                          QStringLiteral(" stopped: disk full."));
    radio.Recording()->Poll();
    EXPECT_EQ(messages.shown.size(), 1u);

    // A folder that cannot be made: its parent is a file.
    messages.shown.clear();
    // Music/Solvane and Music are removed and a plain file named Music takes their place, so the
    // folder cannot be made; Start then fails with one message and never reaches the module.
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QFile::remove(dir.filePath(QStringLiteral("home/Music/Solvane")));
    QDir(dir.filePath(QStringLiteral("home/Music"))).removeRecursively();
    QFile blocker(dir.filePath(QStringLiteral("home/Music")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    module->ClearLog();
    EXPECT_FALSE(radio.Recording()->Start());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Unable to record: the folder ")));
    EXPECT_EQ(Starts(), 0);
}

TEST_F(RadioRecordingTest, MusicFolderFollowsTheUserDirsElseHome)
{
    // Without user-dirs.dirs the folder is Music/Solvane under HOME; once that file names
    // $HOME/Tunes and the folder exists, Solvane goes under Tunes.
    EXPECT_EQ(RadioRecording::Folder(), dir.filePath(QStringLiteral("home/Music/Solvane")));
    QDir().mkpath(dir.filePath(QStringLiteral("home/.config")));
    QFile dirs(dir.filePath(QStringLiteral("home/.config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    dirs.close();
    QDir().mkpath(dir.filePath(QStringLiteral("home/Tunes")));
    EXPECT_EQ(RadioRecording::Folder(), dir.filePath(QStringLiteral("home/Tunes/Solvane")));
}

TEST(RadioRecordingNameTest, StationNamesAreMadeFitForAFileName)
{
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    const struct {
        const char* station;
        const char* name;
    } cases[] = {
        {"Radio Zürich", "Radio Zürich 2026-01-02 03-04-05"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j 2026-01-02 03-04-05"},
        {"..hidden. ", "hidden 2026-01-02 03-04-05"},
        {"tab\there", "tab_here 2026-01-02 03-04-05"},
        {" . ", "Radio 2026-01-02 03-04-05"},
    };
    for (const auto& [station, name] : cases)
        EXPECT_EQ(RadioRecording::FileName(QString::fromUtf8(station), at), QString::fromUtf8(name)) << station;
    // A 200-character name is cut to 64 characters, and the space plus the 19-character stamp make
    // up the other 20.
    EXPECT_EQ(RadioRecording::FileName(QString(200, QLatin1Char('x')), at).size(), 64 + 20);
}

}
