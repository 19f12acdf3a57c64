#include "DialogFixture.h"
#include "dialogs/Editsub.h"
#include "dialogs/Store.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// A screen reader names a dialog's field by its caption, whether the caption
// is a label beside it or drawn on the dialog's picture. The dialogs make
// their fields only for their first show, so they are shown here.
class DialogFieldNamesTest : public DialogFixture {};

TEST_F(DialogFieldNamesTest, FieldsCarryTheirCaptions)
{
    CreateWithDialogs();
    for (QWidget* dialog : std::initializer_list<QWidget*>{store, entry}) {
        ASSERT_FALSE(dialog->isVisible());
        dialog->show();
    }
    const struct {
        QLineEdit* field;
        const char* name;
    } cases[] = {
        {store->edtChannel, "Channel"},
        {store->edtStation, "Station Name"},
        {entry->edtFreq, "Frequency"},
        {entry->edtStation, "Station Name"},
    };
    for (const auto& check : cases) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(check.field);
        ASSERT_NE(field, nullptr) << check.name;
        EXPECT_EQ(field->role(), QAccessible::EditableText) << check.name;
        EXPECT_EQ(field->text(QAccessible::Name), QString::fromLatin1(check.name));
    }
}

} // namespace
