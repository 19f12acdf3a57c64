#include "DialogFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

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

} // namespace
