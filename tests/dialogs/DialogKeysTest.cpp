#include "DialogFixture.h"
#include "desktop/HeldKeys.h"
#include "dialogs/UpDown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>

namespace {

enum class Which { Store, Editor, Entry };

class DialogKeysTest : public DialogFixture {
protected:
    // A key event as the keyboard sends it: to the focused widget of the
    // window on top (the dialog on top, else the radio), from where it
    // reaches the window.
    void SendKey(QEvent::Type type, int key, bool autoRepeat)
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = radio.get();
        QWidget* target = top->focusWidget() ? top->focusWidget() : top;
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    // A key held down: its press, the repeats the keyboard makes while it
    // is held, and its release, each sent to the window then on top.
    void HoldKey(int key, int repeats)
    {
        SendKey(QEvent::KeyPress, key, false);
        for (int repeat = 0; repeat < repeats; ++repeat) {
            SendKey(QEvent::KeyRelease, key, true);
            SendKey(QEvent::KeyPress, key, true);
        }
        SendKey(QEvent::KeyRelease, key, false);
    }

    DialogKeysTest()
    {
        // A key beyond "Num" that a Save erases, so that every OK changes
        // the file.
        WritePresets(ChannelSection({8800, 8900, 9000, 9100, 9200, 9300, 9400, 9500, 9600, 9700}) + "11=9800\n");
        CreateWithDialogs();
    }

    // Opens the dialog as the program does and runs the action inside it.
    void Open(Which which, std::function<void(SkinDialog*)> inDialog)
    {
        switch (which) {
        case Which::Store:
            WhenShown(store, [this, inDialog] { inDialog(store); });
            radio->StoreCommand();
            break;
        case Which::Editor:
            WhenShown(edit, [this, inDialog] { inDialog(edit); });
            radio->EditCommand();
            break;
        case Which::Entry:
            Open(Which::Editor, [this, inDialog](SkinDialog*) {
                WhenShown(entry, [this, inDialog] {
                    // A frequency OK takes.
                    entry->edtFreq->setCursorPosition(0);
                    Type(entry->edtFreq, QStringLiteral("10100"));
                    inDialog(entry);
                });
                Key(edit, Qt::Key_Insert);
                Key(edit, Qt::Key_Escape);
            });
            break;
        }
    }
};

struct KeyCase {
    const char* name;
    Which which;
    int key;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

class DialogKeyTest : public DialogKeysTest, public ::testing::WithParamInterface<KeyCase> {};

// Only a press made in the dialog acts: neither the repeats of a key held
// down nor a release whose press went elsewhere save or cancel anything.
TEST_P(DialogKeyTest, ActsOnlyForAPressMadeInTheDialog)
{
    const QByteArray before = ReadPresets();
    const int count = state.ChannelCount;
    Open(GetParam().which, [&](SkinDialog* dialog) {
        const int key = GetParam().key;
        SendKey(QEvent::KeyPress, key, true);
        SendKey(QEvent::KeyRelease, key, true);
        SendKey(QEvent::KeyPress, key, true);
        EXPECT_TRUE(dialog->isVisible()) << "a repeat acted";
        SendKey(QEvent::KeyRelease, key, false);
        EXPECT_TRUE(dialog->isVisible()) << "a release whose press began elsewhere acted";
        EXPECT_EQ(ReadPresets(), before);
        EXPECT_EQ(state.ChannelCount, GetParam().which == Which::Entry ? count + 1 : count);

        HoldKey(key, 3);
        EXPECT_FALSE(dialog->isVisible()) << "a press made in the dialog did not act";
    });
    EXPECT_EQ(ReadPresets() == before, GetParam().key == Qt::Key_Escape) << "Enter acts as OK, Escape as Cancel";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(KeyCase{"StoreEnter", Which::Store, Qt::Key_Return},
                      KeyCase{"StoreEscape", Which::Store, Qt::Key_Escape},
                      KeyCase{"EditorEnter", Which::Editor, Qt::Key_Enter},
                      KeyCase{"EditorEscape", Which::Editor, Qt::Key_Escape},
                      KeyCase{"EntryEnter", Which::Entry, Qt::Key_Return},
                      KeyCase{"EntryEscape", Which::Entry, Qt::Key_Escape}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A key held down in the entry dialog ends that dialog once, and the
// station list editor below it neither saves nor cancels.
TEST_F(DialogKeysTest, AKeyHeldInTheEntryDialogLeavesTheEditorOpen)
{
    const QByteArray before = ReadPresets();
    Open(Which::Editor, [&](SkinDialog*) {
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            WhenShown(entry, [this, key] {
                Type(entry->edtFreq, QStringLiteral("1"));
                HoldKey(key, 5);
            });
            Key(edit, Qt::Key_Insert);
            ASSERT_FALSE(entry->isVisible());
            EXPECT_TRUE(edit->isVisible()) << "the editor saved or cancelled";
        }
        EXPECT_EQ(state.ChannelCount, 11) << "the entry taken by Enter stays, the one cancelled by Escape goes";
        EXPECT_EQ(state.ChannelFreq[11], 10000);
        EXPECT_EQ(state.PresetListChanged, 0);
        Key(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(ReadPresets(), before + "[Station]\n10000=\n");
}

// Keys as the X server sends them: to the window on top, with the key's
// code and the server's time. A held key repeats as a release and a press
// of the same time, which Qt marks as a repeat only when it finds the press
// already waiting behind the release.
class HeldKeysTest : public DialogKeysTest {
protected:
    struct XKey {
        int key;
        quint32 code;
    };
    static constexpr XKey Return{Qt::Key_Return, 36};
    static constexpr XKey P{Qt::Key_P, 33};
    static constexpr XKey Right{Qt::Key_Right, 114};
    static constexpr XKey Down{Qt::Key_Down, 116};

    void Send(QEvent::Type type, XKey key, quint64 time, bool marked = false)
    {
        QWidget* top = QApplication::activeModalWidget();
        QWindow* window = (top ? top : radio.get())->windowHandle();
        ASSERT_TRUE(window);
        QKeyEvent event(type, key.key, Qt::NoModifier, key.code, 0, 0, QString(), marked);
        event.setTimestamp(time);
        QApplication::sendEvent(window, &event);
    }

    // The press at `from`, then a repeat every 40 ms, marked or not, and
    // the release; returns the time after it.
    quint64 Hold(XKey key, quint64 from, int repeats, bool marked)
    {
        Send(QEvent::KeyPress, key, from);
        quint64 time = from + 500;
        for (int repeat = 0; repeat < repeats; ++repeat, time += 40) {
            Send(QEvent::KeyRelease, key, time, marked);
            Send(QEvent::KeyPress, key, time, marked);
        }
        Send(QEvent::KeyRelease, key, time);
        return time + 300;
    }

    HeldKeys heldKeys;
};

class HeldEnterTest : public HeldKeysTest, public ::testing::WithParamInterface<bool> {};

// Enter held in the entry dialog takes the entry once; the editor below,
// where the repeats land, neither saves nor closes.
TEST_P(HeldEnterTest, InTheEntryDialogLeavesTheEditorOpen)
{
    const QByteArray before = ReadPresets();
    Open(Which::Editor, [&](SkinDialog*) {
        WhenShown(entry, [&] {
            Type(entry->edtFreq, QStringLiteral("1"));
            Hold(Return, 1000, 8, GetParam());
        });
        Key(edit, Qt::Key_Insert);
        ASSERT_FALSE(entry->isVisible());
        EXPECT_TRUE(edit->isVisible()) << "the editor saved";
        EXPECT_EQ(state.ChannelCount, 11);
        EXPECT_EQ(state.PresetListChanged, 0);
        Key(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(ReadPresets(), before + "[Station]\n10000=\n");
}

INSTANTIATE_TEST_SUITE_P(Repeats, HeldEnterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MarkedByQt" : "Unmarked");
                         });

// On the face, a held key acts once where a press acts once, whether or not
// Qt marked its repeats; a key made to repeat acts on every repeat; a new
// press (another time than the release) acts again.
TEST_F(HeldKeysTest, OnTheFaceARepeatActsOnlyWhereRepeatsAreWanted)
{
    const int mode = state.RadioMode;
    // Repeats that acted would switch six times here, five times next.
    quint64 time = Hold(P, 1000, 5, false);
    EXPECT_NE(state.RadioMode, mode) << "the held power key switched more than once";
    time = Hold(P, time, 4, false);
    EXPECT_EQ(state.RadioMode, mode) << "a second press did not switch back";

    Hold(Right, time, 4, false);
    const std::vector<std::string> calls = ModuleLog();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OneStep(1)"), 5) << "one step for the press and each repeat";
}

// A key already down when a dialog opens does nothing in the dialog until
// it is let go: Down held on the face turns the volume down there, and its
// repeats do not step the store dialog's channel.
TEST_F(HeldKeysTest, AKeyHeldBeforeADialogOpenedDoesNothingThere)
{
    Send(QEvent::KeyPress, Down, 1000);
    WhenShown(store, [&] {
        const int channel = store->UDChannel->Position();
        for (const quint64 time : {1500, 1540, 1580}) {
            Send(QEvent::KeyRelease, Down, time, true);
            Send(QEvent::KeyPress, Down, time, true);
        }
        EXPECT_EQ(store->UDChannel->Position(), channel);
        Send(QEvent::KeyRelease, Down, 1600);
        Send(QEvent::KeyPress, Down, 2000);
        EXPECT_EQ(store->UDChannel->Position(), channel - 1) << "a new press in the dialog did not step";
        Send(QEvent::KeyRelease, Down, 2100);
        Key(store, Qt::Key_Escape);
    });
    radio->StoreCommand();
}

} // namespace
