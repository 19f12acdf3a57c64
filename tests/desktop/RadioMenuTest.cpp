/*
 * Tests the radio window's context menu on the recording module's face. Each test gets a window
 * shown at 96.40 with a ten-channel preset list, and its file chooser is replaced by a lambda that
 * counts calls, records whether the menu asked to open or to save, and returns the path in
 * `chosen`. Export and import then work on real files in the fixture's `dir`. Results are read
 * back from the tuner state, the preset file, the messages shown and the drawn face, and the
 * menu's actions and ways of opening are checked last.
 */
#include "desktop/RadioMenu.h"
#include "face/ChannelRows.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>

using namespace FaceChecks;

namespace {

// A point of the face that is no control, and one that is (Tune Up).
const QPoint EmptyFace(30, 300);

const QByteArray Presets = "[LastOne]\nLastChannel=9640\n[Station]\n9640=City\n8910=Rock, Pop\n"
                           "[Channel]\nNum=10\n1=8750\n2=8910\n3=9010\n4=9170\n5=9390\n6=9640\n"
                           "7=9810\n8=10010\n9=10330\n10=10790\n";

// The radio's menu over the face of the recording module, its file dialogs
// answered by the test.
class RadioMenuTest : public RadioOpsFixture {
protected:
    // The lambda reads `chosen` when the menu asks, not when it is installed, so tests may set the
    // path after calling On().
    TfrmRadio& On()
    {
        // Written before Shown, so the window comes up with this list and LastChannel.
        WritePresets(Presets);
        TfrmRadio& window = Shown(9640);
        window.Menu()->SetFileChooser([this](RadioMenu::FileUse use) {
            ++asked;
            lastUse = use;
            return chosen;
        });
        return window;
    }

    QString File(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // ASSERT_TRUE in a void helper leaves only this helper on failure; the test goes on and fails
    // at its later checks.
    void Put(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file reads as "<no file>", so it can never equal an expected content, not even an
    // empty one.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    QString chosen;
    int asked = 0;
    // Stays Open until the chooser is first asked.
    RadioMenu::FileUse lastUse = RadioMenu::FileUse::Open;
};

TEST_F(RadioMenuTest, ExportWritesEveryChannelWithItsStoredName)
{
    TfrmRadio& radio = On();
    chosen = File("list.csv");
    radio.Menu()->ExportStationList();
    EXPECT_EQ(lastUse, RadioMenu::FileUse::Save);
    // Stored frequencies are hundredths of a MHz, written with two decimals (9640 gives 96.40),
    // and names are looked up by frequency: 8910's "Rock, Pop" is quoted for its comma, and
    // unnamed channels end in an empty field; lines end in CRLF.
    EXPECT_EQ(Read(chosen), "channel,frequency_mhz,name\r\n1,87.50,\r\n2,89.10,\"Rock, Pop\"\r\n3,90.10,\r\n"
                            "4,91.70,\r\n5,93.90,\r\n6,96.40,City\r\n7,98.10,\r\n8,100.10,\r\n9,103.30,\r\n"
                            "10,107.90,\r\n");
    EXPECT_TRUE(messages.shown.empty());

    // A folder that is a file: the user is told, nothing else happens.
    Put(File("plain"), "x");
    // A path under a regular file, so its folder cannot exist; the message quotes the whole chosen
    // path.
    chosen = File("plain") + QStringLiteral("/list.csv");
    radio.Menu()->ExportStationList();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to write to ") + chosen);
}

TEST_F(RadioMenuTest, ImportReplacesTheListAndItsNamesInOneWriteAndShowsIt)
{
    TfrmRadio& radio = On();
    int changed = 0;
    QObject::connect(&radio, &TfrmRadio::FaceChanged, [&] { ++changed; });
    chosen = File("in.csv");
    QByteArray csv = "channel,frequency_mhz,name\n";
    // Channel n gets 88+n MHz, so channel 1 reads "89.00" (stored as 8900) and channel 12 reads
    // "100.00" (stored as 10000).
    for (int channel = 1; channel <= 12; ++channel)
        csv += QByteArray::number(channel) + "," + QByteArray::number(88 + channel) + ".00,Station " +
               QByteArray::number(channel) + "\n";
    Put(chosen, csv);

    radio.Menu()->ImportStationList();

    EXPECT_EQ(lastUse, RadioMenu::FileUse::Open);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(state.ChannelCount, 12);
    EXPECT_EQ(state.ChannelFreq[1], 8900);
    EXPECT_EQ(state.ChannelFreq[12], 10000);
    EXPECT_EQ(state.SavedChannelCount, 12) << "the editor's Cancel goes back to the imported list";
    EXPECT_EQ(state.SavedChannelFreq[12], 10000);
    EXPECT_EQ(state.PresetListChanged, 0);
    // One FaceChanged for the whole import, not one per row.
    EXPECT_EQ(changed, 1);
    const QByteArray presets = ReadPresets();
    EXPECT_TRUE(presets.contains("[Channel]\nNum=12\n1=8900\n")) << presets.toStdString();
    // The name of channel 12 is kept under its frequency key, 10000.
    EXPECT_TRUE(presets.contains("10000=Station 12\n"));
    EXPECT_TRUE(presets.contains("9640=City\n")) << "names of other frequencies stay";
    // The face's channel rows show the new list.
    EXPECT_TRUE(ShowsDigits(Face(), AppDir(), ChannelRow(0).textX, ChannelRow(0).textY, "89.00", false, 6));
}

TEST_F(RadioMenuTest, ShortListIsFilledUpToNineChannels)
{
    TfrmRadio& radio = On();
    chosen = File("short.csv");
    // Only two rows: the list is raised to nine channels, and channels 3 to 9 take the band's low
    // edge.
    Put(chosen, "channel,frequency_mhz,name\n1,99.00,One\n2,100.00,Two\n");
    radio.Menu()->ImportStationList();
    ASSERT_EQ(state.ChannelCount, 9);
    EXPECT_EQ(state.ChannelFreq[2], 10000);
    for (int channel = 3; channel <= 9; ++channel)
        EXPECT_EQ(state.ChannelFreq[channel], state.BandLow) << channel;
}

TEST_F(RadioMenuTest, FaultyFileChangesNothingAndNamesItsLines)
{
    TfrmRadio& radio = On();
    const QByteArray before = ReadPresets();
    chosen = File("bad.csv");
    Put(chosen, "channel,frequency_mhz,name\n1,99.00,One\n2,120.00,Two\n2,100.00,Three\n");
    radio.Menu()->ImportStationList();

    EXPECT_EQ(ReadPresets(), before);
    // The original ten channels stay, starting with 87.50.
    EXPECT_EQ(state.ChannelCount, 10);
    EXPECT_EQ(state.ChannelFreq[1], 8750);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Line 3: frequency 120.00 MHz is outside")));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Line 4: channel 2 is already on line 3")));

    // Something that is no plain file is refused before it is read.
    messages.shown.clear();
    // A directory is chosen instead of a file.
    chosen = dir.path();
    radio.Menu()->ImportStationList();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to read ") + chosen);
    EXPECT_EQ(ReadPresets(), before);
}

TEST_F(RadioMenuTest, ImportWaitsForThePower)
{
    TfrmRadio& radio = On();
    // The window starts on, so one Power command turns it off.
    radio.ControlCommand(Slot::Power);
    ASSERT_EQ(state.RadioMode, 0);
    radio.Menu()->PopupFromKeyboard();
    EXPECT_FALSE(radio.Menu()->ImportAction()->isEnabled());
    EXPECT_TRUE(radio.Menu()->ExportAction()->isEnabled());
    // Hidden again so the direct call below runs with no menu open; `asked` staying 0 shows that
    // the call itself stops before the chooser.
    radio.Menu()->Menu()->hide();
    radio.Menu()->ImportStationList();
    EXPECT_EQ(asked, 0);
}

TEST_F(RadioMenuTest, OpensOnEmptyFaceAndFromTheKeyboardNotOnAControl)
{
    TfrmRadio& radio = On();
    QMenu* menu = radio.Menu()->Menu();
    struct Opening {
        const char* how;
        std::function<void()> open;
        bool opens;
    };
    // Found from the state's control layout, not a fixed point.
    const QPoint control = SlotPoint(state, Slot::TuneUp);
    const Opening openings[] = {
        {"right click on empty face",
         [&] {
             // Position in imgBackground's own coordinates, with the global position mapped from
             // it.
             QContextMenuEvent event(QContextMenuEvent::Mouse, EmptyFace, radio.imgBackground->mapToGlobal(EmptyFace));
             QCoreApplication::sendEvent(radio.imgBackground, &event);
         },
         true},
        {"right click on a control",
         [&] {
             QContextMenuEvent event(QContextMenuEvent::Mouse, control, radio.imgBackground->mapToGlobal(control));
             QCoreApplication::sendEvent(radio.imgBackground, &event);
         },
         false},
        {"Menu key",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
             QCoreApplication::sendEvent(&radio, &key);
         },
         true},
        {"Shift+F10",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
             QCoreApplication::sendEvent(&radio, &key);
         },
         true},
    };
    for (const Opening& opening : openings) {
        // Hidden before each opening, so a menu left visible by the previous row cannot pass this
        // one.
        menu->hide();
        opening.open();
        EXPECT_EQ(menu->isVisible(), opening.opens) << opening.how;
    }
    menu->hide();
    EXPECT_TRUE(ModuleLog().empty()) << "opening the menu sends the tuner nothing";
}

} // namespace
