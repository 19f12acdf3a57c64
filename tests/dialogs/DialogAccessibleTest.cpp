/*
 * Drives the preset dialogs through the accessibility interfaces Qt gives assistive technology,
 * checking roles, names, key bindings, enabled and selected state and focus, and pressing buttons
 * and rows as a screen reader would. Each case writes presets, creates the radio with its dialogs
 * and queues its checks with WhenShown before opening the dialog through the radio's command, so
 * the checks run while that command has the dialog open. The queued checks must close the dialog
 * themselves, or the fixture's watchdog closes it and fails the case. After the command returns,
 * some cases check what the dialog wrote to the presets.
 */
#include "DialogFixture.h"
#include "dialogs/UpDown.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

// The preset dialogs as a screen reader reaches them, through the
// interfaces Qt hands to assistive technology.
class DialogAccessibleTest : public DialogFixture {
protected:
    // Looks only at the direct children of parent and returns the first whose role and accessible
    // name both match, or nullptr when none does.
    static QAccessibleInterface* Named(QAccessibleInterface* parent, QAccessible::Role role, const QString& name)
    {
        for (int index = 0; index < parent->childCount(); ++index)
            if (QAccessibleInterface* part = parent->child(index);
                part->role() == role && part->text(QAccessible::Name) == name)
                return part;
        return nullptr;
    }

    static QAccessibleInterface* List(QAccessibleInterface* editor)
    {
        return Named(editor, QAccessible::List, QStringLiteral("Channels"));
    }

    // Also checks that indexOfChild maps each row back to its own index, so lookups in both
    // directions agree; the rows are only those of the page shown.
    static QStringList Items(QAccessibleInterface* list)
    {
        QStringList items;
        for (int index = 0; index < list->childCount(); ++index) {
            EXPECT_EQ(list->indexOfChild(list->child(index)), index);
            items << list->child(index)->text(QAccessible::Name);
        }
        return items;
    }

    // Presses as assistive technology does; the command runs as an event of
    // its own.
    static void Press(QAccessibleInterface* part)
    {
        // A null part fails the case and returns here instead of crashing on actionInterface.
        ASSERT_NE(part, nullptr);
        part->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press is queued, so events are processed here to let its command take effect before
        // the next check.
        QCoreApplication::processEvents();
    }

    static QAccessibleInterface* Button(QAccessibleInterface* editor, const char* name)
    {
        return Named(editor, QAccessible::Button, QString::fromLatin1(name));
    }
};

TEST_F(DialogAccessibleTest, TheEditorsButtonsAreNamedBoundToTheirKeysAndActiveAsTheirPictures)
{
    // Eleven channels make two pages in the editor.
    WritePresets(ChannelSection({8760, 8770, 8780, 8790, 8800, 8810, 8820, 8830, 8840, 8850, 8860}));
    CreateWithDialogs();
    WhenShown(edit, [this] {
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->role(), QAccessible::Dialog);
        EXPECT_EQ(editor->text(QAccessible::Name), QStringLiteral("Edit Channel"));
        const struct {
            const char* name;
            const char* keys;
        } buttons[] = {
            {"Add", "Ins"},    {"Edit", "F2"},           {"Delete", "Del"},       {"Save", "Enter"},
            {"Cancel", "Esc"}, {"Previous Page", "PgUp"}, {"Next Page", "PgDown"},
        };
        for (const auto& check : buttons) {
            QAccessibleInterface* button = Button(editor, check.name);
            ASSERT_NE(button, nullptr) << check.name;
            EXPECT_TRUE(button->state().focusable) << check.name;
            EXPECT_TRUE(editor->rect().contains(button->rect())) << check.name;
            // The bindings list has three entries and only the last holds the key, so joining
            // gives e.g. ";;Ins" for Add.
            EXPECT_EQ(button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                          .join(QLatin1Char(';')),
                      QStringLiteral(";;") + QLatin1String(check.keys))
                << check.name;
        }
        // Edit and delete act on a selection only.
        EXPECT_TRUE(Button(editor, "Edit")->state().disabled);
        EXPECT_TRUE(Button(editor, "Delete")->state().disabled);
        // Delete is disabled, so pressing it must leave all 11 channels.
        Press(Button(editor, "Delete"));
        EXPECT_EQ(state.ChannelCount, 11);

        // Row index 2 is channel 3; deleting it leaves 10 channels and moves 8790 up to channel 3,
        // as checked after the command returns.
        Press(List(editor)->child(2));
        EXPECT_EQ(state.SelectedChannel, 3);
        EXPECT_FALSE(Button(editor, "Edit")->state().disabled);
        Press(Button(editor, "Delete"));
        EXPECT_EQ(state.ChannelCount, 10);
        Press(Button(editor, "Save"));
    });
    // The checks queued above run while this command has the editor open; Save closes it and lets
    // the command return.
    radio->EditCommand();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(ReadPresets().contains("Num=10\n1=8760\n2=8770\n3=8790\n"));
}

TEST_F(DialogAccessibleTest, TheEditorsRowsAreItsPageAndTheSelectedOneHasTheFocus)
{
    // Rows read "number, frequency in MHz", with the station name appended where the [Station]
    // section holds that frequency, as 8770 does.
    WritePresets("[Station]\n8770=Kanal Zwei\n" +
                 ChannelSection({8760, 8770, 8780, 8790, 8800, 8810, 8820, 8830, 8840, 8850, 10790}));
    CreateWithDialogs();
    WhenShown(edit, [this] {
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(edit);
        QAccessibleInterface* list = List(editor);
        ASSERT_NE(list, nullptr);
        const QStringList first = Items(list);
        ASSERT_EQ(first.size(), 10);
        EXPECT_EQ(first[0], QStringLiteral("1, 87.60 MHz"));
        EXPECT_EQ(first[1], QStringLiteral("2, 87.70 MHz, Kanal Zwei"));
        // With no row selected yet the editor reports no focused child.
        EXPECT_EQ(editor->focusChild(), nullptr);

        // From no selection, two Down presses land on channel 2.
        Key(edit, Qt::Key_Down);
        Key(edit, Qt::Key_Down);
        EXPECT_EQ(state.SelectedChannel, 2);
        EXPECT_TRUE(list->child(1)->state().selected);
        EXPECT_FALSE(list->child(0)->state().selected);
        // The editor is made the active window so its focused child can follow the selected row.
        edit->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->isActiveWindow());
        EXPECT_EQ(editor->focusChild(), list->child(1));

        Press(Button(editor, "Next Page"));
        // The eleventh channel stands alone on the second page.
        EXPECT_EQ(Items(list), QStringList{QStringLiteral("11, 107.90 MHz")});
        Press(Button(editor, "Previous Page"));
        // Back on the first page, row index 9 is channel 10.
        Press(list->child(9));
        EXPECT_EQ(state.SelectedChannel, 10);
        Press(Button(editor, "Cancel"));
    });
    radio->EditCommand();
    EXPECT_FALSE(edit->isVisible());
}

// The store dialog's arrows are a spin box named by the channel caption,
// its value the channel shown.
TEST_F(DialogAccessibleTest, TheStoreDialogsChannelArrowsAreANamedSpinBox)
{
    WritePresets(ChannelSection({8760, 8770, 8780}));
    CreateWithDialogs();
    WhenShown(store, [this] {
        QAccessibleInterface* arrows = QAccessible::queryAccessibleInterface(store->UDChannel);
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->role(), QAccessible::SpinBox);
        EXPECT_EQ(arrows->text(QAccessible::Name), QStringLiteral("Channel"));
        QAccessibleValueInterface* value = arrows->valueInterface();
        ASSERT_NE(value, nullptr);
        // With three channels stored, the arrows start at 4.
        EXPECT_EQ(value->currentValue().toInt(), 4);
        EXPECT_EQ(value->minimumValue().toInt(), 1);
        EXPECT_EQ(value->maximumValue().toInt(), store->UDChannel->Max());
        value->setCurrentValue(2);
        EXPECT_EQ(store->edtChannel->text(), QStringLiteral("2"));
        // A value that is not a number leaves the arrows at 2.
        value->setCurrentValue(QStringLiteral("two"));
        EXPECT_EQ(value->currentValue().toInt(), 2);
        Key(store, Qt::Key_Escape);
    });
    radio->StoreCommand();
}

} // namespace
