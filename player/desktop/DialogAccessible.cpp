/*
 * Gives the station list editor and the store dialog's channel arrows an accessibility tree,
 * installed through a Qt factory that matches widgets by class name. The editor becomes a dialog
 * interface with one channel list of ten row items and seven buttons. Each part reads its bounds
 * from the editor's hit regions and acts through the editor's own ButtonCommand and RowCommand.
 * The editor's ListDrawn signal drives ListDrawn, which compares the selected channel with the
 * last one seen and raises a focus event only on a change. The arrows become a spin box that reads
 * and sets the UpDown's position.
 */
#include "DialogAccessible.h"

#include "PicturePart.h"
#include "dialogs/Edit.h"
#include "dialogs/ListRows.h"
#include "dialogs/UpDown.h"
#include "face/FrequencyText.h"
#include "presets/PresetFile.h"

#include <QAccessibleWidget>

#include <exception>

namespace {

// The editor's button slots (as its hit regions number them), their names
// and keys, in the order of the dialog.
struct EditButton {
    // Index into the editor's ListRegions and the number that ButtonActive and ButtonCommand take.
    int slot;
    const char* name;
    const char* keys;
};

// Listed in dialog order, so Previous Page (slot 16) comes before Next Page (slot 15); slots 5 to
// 14 belong to the rows, whose regions are 4 plus the row number.
constexpr EditButton EditButtons[] = {
    {0, "Add", "Ins"},   {1, "Edit", "F2"},     {2, "Delete", "Del"},           {3, "Save", "Enter"},
    {4, "Cancel", "Esc"}, {16, "Previous Page", "PgUp"}, {15, "Next Page", "PgDown"},
};

using EditPart = PartOf<TfrmEdit>;

// One editor button, acting through the editor with its slot number.
class EditButtonPart : public EditPart, public QAccessibleActionInterface {
public:
    EditButtonPart(TfrmEdit* editor, Parent parent, const EditButton& button)
        : EditPart(editor, std::move(parent)), m_button(button)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? QString::fromLatin1(m_button.name) : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        // A part whose editor is gone reports itself disabled, and so does a button the editor
        // marks inactive.
        state.disabled = !Owner() || !Owner()->ButtonActive(m_button.slot);
        return state;
    }
    QRect rect() const override
    {
        // The bounding box of the button's hit region; an editor that is gone gives an empty
        // rectangle.
        return Owner() ? OnScreen(Owner()->ListRegions[static_cast<std::size_t>(m_button.slot)].boundingRect())
                        : QRect();
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction())
            return;
        const int slot = m_button.slot;
        // Only the slot number is captured, not this part, so the command needs nothing from the
        // interface when it runs.
        PressOn([slot](TfrmEdit& editor) { editor.ButtonCommand(slot); });
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        return AcceleratorBinding(QString::fromLatin1(m_button.keys));
    }

private:
    EditButton m_button;
};

// Row 1 to 10 of the page shown.
class EditRowPart : public EditPart, public QAccessibleActionInterface {
public:
    EditRowPart(TfrmEdit* editor, Parent parent, int row) : EditPart(editor, std::move(parent)), m_row(row) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text type) const override
    {
        // Channel() is 0 whenever the editor is gone, so the Owner() dereference below is reached
        // only with a live editor.
        const int channel = Channel();
        if (type != QAccessible::Name || channel == 0)
            return {};
        const RadioState& state = Owner()->State();
        const int frequency = state.ChannelFreq[channel];
        QString name;
        // The preset file is opened again at each request and asked for the Station entry of this
        // frequency; the empty default means no name.
        try {
            name = PresetFile(state.PresetFilePath)
                       .ReadString(QStringLiteral("Station"), QString::number(frequency), QString());
        } catch (const std::exception&) {
            // A preset file that cannot be read names no station, as the
            // list then shows none.
        }
        // For channel 3 this gives "3, ", then the frequency as FrequencyText writes it, then "
        // MHz", then ", " and the name if one was found.
        QString text = QString::number(channel) + QStringLiteral(", ") + FrequencyText(frequency) +
                       QStringLiteral(" MHz");
        if (!name.isEmpty())
            text += QStringLiteral(", ") + name;
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.selected = Selected();
        // Focused only while the row is selected and the editor is the active window; Selected()
        // is false without an editor, so Owner() is live here.
        state.focused = state.selected && Owner()->isActiveWindow();
        return state;
    }

    QRect rect() const override
    {
        // Row 1 uses region 5 and row 10 uses region 14, the span that EditList::rect unites.
        return Owner() ? OnScreen(Owner()->ListRegions[static_cast<std::size_t>(4 + m_row)].boundingRect())
                        : QRect();
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction())
            return;
        const int row = m_row;
        PressOn([row](TfrmEdit& editor) { editor.RowCommand(row); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The channel the row shows, 0 when it shows none.
    int Channel() const
    {
        if (!Owner())
            return 0;
        // Capping the count at MaxChannels keeps ChannelFreq from being read past its end; a row
        // beyond the last channel, or one mapped below 1, shows none.
        const int channel = ListChannelOfRow(Owner()->ListPage, m_row);
        const int count = std::min(Owner()->State().ChannelCount, RadioState::MaxChannels);
        return channel >= 1 && channel <= count ? channel : 0;
    }

    bool Selected() const { return Channel() != 0 && Channel() == Owner()->State().SelectedChannel; }

private:
    int m_row;
};

class EditList : public EditPart {
public:
    EditList(TfrmEdit* editor, Parent parent) : EditPart(editor, std::move(parent))
    {
        // Rows are numbered 1 to ListRowsPerPage, and each finds this list as its parent through
        // the captured pointer.
        for (int row = 1; row <= ListRowsPerPage; ++row)
            m_rows.Add(new EditRowPart(editor, [this] { return static_cast<QAccessibleInterface*>(this); }, row));
    }

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? QStringLiteral("Channels") : QString();
    }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override
    {
        if (!Owner())
            return {};
        const QRect first = Owner()->ListRegions[5].boundingRect();
        const QRect last = Owner()->ListRegions[14].boundingRect();
        return OnScreen(first.united(last));
    }

    int childCount() const override
    {
        int count = 0;
        // Counts rows from the first up to the first that shows no channel; on a last page holding
        // four channels, the list reports four items and hides the rest.
        while (count < m_rows.Count() && Row(count)->Channel() != 0)
            ++count;
        return count;
    }
    // Rows past childCount are hidden both ways: child gives null and indexOfChild gives -1.
    QAccessibleInterface* child(int index) const override { return index < childCount() ? m_rows.At(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = m_rows.IndexOf(child);
        return index < childCount() ? index : -1;
    }

    // The row of the selected channel on the page shown, or null.
    EditRowPart* SelectedRow() const
    {
        for (int index = 0; index < childCount(); ++index)
            if (Row(index)->Selected())
                return Row(index);
        return nullptr;
    }

private:
    EditRowPart* Row(int index) const { return static_cast<EditRowPart*>(m_rows.At(index)); }

    PartRegister m_rows;
};

class EditAccessible : public QAccessibleWidget {
public:
    explicit EditAccessible(TfrmEdit* editor) : QAccessibleWidget(editor, QAccessible::Dialog)
    {
        // The parts find their parent by asking Qt for the editor's interface at each call rather
        // than holding this object.
        const auto self = [editor] { return QAccessible::queryAccessibleInterface(editor); };
        m_list = new EditList(editor, self);
        // The list is part 0, followed by the buttons in EditButtons order; childAt searches in
        // this order.
        m_parts.Add(m_list);
        for (const EditButton& button : EditButtons)
            m_parts.Add(new EditButtonPart(editor, self, button));
        // The connection's context is the editor and the destructor cuts it, so the lambda holding
        // this never runs on a destroyed interface.
        m_drawn = QObject::connect(editor, &TfrmEdit::ListDrawn, editor, [this] { ListDrawn(); });
    }

    ~EditAccessible() override { QObject::disconnect(m_drawn); }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? widget()->windowTitle() : QAccessibleWidget::text(type);
    }

    int childCount() const override { return m_parts.Count(); }
    QAccessibleInterface* child(int index) const override { return m_parts.At(index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_parts.IndexOf(child); }

    QAccessibleInterface* focusChild() const override
    {
        // Focus lies on the selected row only while the editor is the active window; otherwise, or
        // with no selected row on the page shown, there is none.
        return widget()->isActiveWindow() ? m_list->SelectedRow() : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Returns the first part whose bounds hold the point, which puts the list before any
        // button.
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* part = child(index); part->rect().contains(x, y))
                return part;
        return nullptr;
    }

private:
    // The selection moved (the arrows, a click, another page): a screen
    // reader is told the row selected now.
    void ListDrawn()
    {
        EditRowPart* selected = m_list->SelectedRow();
        const int channel = selected ? selected->Channel() : 0;
        // m_selected holds a channel number, not a row, so a redraw that keeps the same channel
        // selected stays silent.
        if (channel == m_selected)
            return;
        // Recorded before the checks below, so a change seen while no reader is active or the
        // editor is inactive is not announced later.
        m_selected = channel;
        if (selected && QAccessible::isActive() && widget()->isActiveWindow()) {
            QAccessibleEvent focus(selected, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    PartRegister m_parts;
    EditList* m_list = nullptr;
    int m_selected = 0;
    QMetaObject::Connection m_drawn;
};

// The store dialog's channel arrows: a spin box of the channels it offers.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* arrows) : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return QString::number(Arrows()->Position());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return Arrows()->Position(); }
    QVariant minimumValue() const override { return Arrows()->Min(); }
    QVariant maximumValue() const override { return Arrows()->Max(); }
    QVariant minimumStepSize() const override { return 1; }
    void setCurrentValue(const QVariant& value) override
    {
        bool number = false;
        // A value that does not convert to an integer is ignored; a number is passed on as it is.
        const int position = value.toInt(&number);
        if (number)
            Arrows()->SetPosition(position);
    }

private:
    UpDown* Arrows() const { return static_cast<UpDown*>(widget()); }
};

QAccessibleInterface* DialogFactory(const QString& className, QObject* object)
{
    // QAccessibleWidget needs a widget, so a non-widget object gets no interface even when its
    // class name matches; the static casts rest on the class name check.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TfrmEdit"))
        return new EditAccessible(static_cast<TfrmEdit*>(object));
    if (className == QLatin1String("UpDown"))
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

} // namespace

void InstallDialogAccessibility()
{
    // A function-local static is initialised once, so the factory is installed on the first call
    // only.
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    (void)installed;
}
