#include "FaceAccessible.h"

#include "face/ChannelRows.h"
#include "face/FaceSlots.h"
#include "face/FrequencyText.h"
#include "face/Radio.h"
#include "presets/PresetFile.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

#include <exception>
#include <functional>
#include <vector>

namespace {

// The face's own buttons beyond its hit regions: the two volume pictures.
constexpr int VolumeUp = -1;
constexpr int VolumeDown = -2;

// The controls a screen reader is offered, in the order of the face.
constexpr int Buttons[] = {
    Slot::Power, Slot::Minimise, Slot::Exit, Slot::Store, Slot::Edit, Slot::Output,
    Slot::Mute, Slot::TuneDown, Slot::ScanDown, Slot::Stop, Slot::ScanUp, Slot::TuneUp,
    VolumeUp, VolumeDown, Slot::PreviousPage, Slot::NextPage,
};

QString StationName(const TfrmRadio& radio, int frequency)
{
    try {
        return PresetFile(radio.PresetFilePath())
            .ReadString(QStringLiteral("Station"), QString::number(frequency), QString());
    } catch (const std::exception&) {
        // A preset file that cannot be read names no station.
        return {};
    }
}

QString WithStation(QString text, const QString& station)
{
    if (!station.isEmpty())
        text += QStringLiteral(", ") + station;
    return text;
}

std::size_t FocusPlace(TfrmRadio& radio)
{
    const auto place = static_cast<std::size_t>(radio.State().FaceFocus);
    return place < std::size(Buttons) ? place : 0;
}

bool FaceFree()
{
    return QApplication::activeModalWidget() == nullptr;
}

// What lies on the face, drawn by the face's picture: it has no widget of
// its own, and lives as long as the face's interface.
class FacePart : public QAccessibleInterface {
public:
    FacePart(TfrmRadio* radio, std::function<QAccessibleInterface*()> parent)
        : m_radio(radio), m_parent(std::move(parent))
    {
    }

    bool isValid() const override { return !m_radio.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_radio ? m_radio->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return m_parent(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // A rectangle of the face in screen coordinates.
    QRect OnScreen(const QRect& area) const
    {
        if (!m_radio)
            return {};
        return QRect(m_radio->mapToGlobal(area.topLeft()), area.size());
    }

    // Runs the command once the caller has its answer, as a click would.
    void Press(std::function<void(TfrmRadio&)> command) const
    {
        QPointer<TfrmRadio> radio = m_radio;
        QMetaObject::invokeMethod(
            qApp,
            [radio, command = std::move(command)] {
                if (radio && FaceFree())
                    command(*radio);
            },
            Qt::QueuedConnection);
    }

    QPointer<TfrmRadio> m_radio;
    std::function<QAccessibleInterface*()> m_parent;
};

class FaceButton : public FacePart, public QAccessibleActionInterface {
public:
    FaceButton(TfrmRadio* radio, std::function<QAccessibleInterface*()> parent, int control)
        : FacePart(radio, std::move(parent)), m_control(control)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !m_radio)
            return {};
        switch (m_control) {
        case VolumeUp:
            return QStringLiteral("Volume Up");
        case VolumeDown:
            return QStringLiteral("Volume Down");
        case Slot::Output:
            return m_radio->AudioOutput == 1 ? QStringLiteral("Earphone") : QStringLiteral("Speaker");
        case Slot::PreviousPage:
            return QStringLiteral("Previous Page");
        case Slot::NextPage:
            return QStringLiteral("Next Page");
        default:
            return QString::fromLatin1(FaceSlots[m_control].hint);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_radio)
            return state;
        state.disabled = !Enabled();
        state.focusable = true;
        state.focused = m_radio->isActiveWindow() && Buttons[FocusPlace(*m_radio)] == m_control;
        if (m_control == Slot::Power || m_control == Slot::Mute) {
            state.checkable = true;
            state.checked = m_control == Slot::Power ? m_radio->State().RadioMode != 0 : m_radio->State().MuteOn != 0;
        }
        return state;
    }

    QRect rect() const override
    {
        if (!m_radio)
            return {};
        if (m_control < 0)
            return OnScreen((m_control == VolumeUp ? m_radio->imgPlus : m_radio->imgMin)->geometry());
        const FaceSlot& slot = FaceSlots[m_control];
        const QImage picture = m_radio->State().SkinPictures.Load(
            m_radio->State().AppDir, QStringLiteral("RES\\MainBtn\\") + QLatin1String(slot.base) + QStringLiteral(".bmp"));
        return OnScreen(QRect(QPoint(slot.x, slot.y), picture.size()));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() || !Enabled())
            return;
        const int control = m_control;
        Press([control](TfrmRadio& radio) {
            // The volume pictures take no clicks while they are disabled.
            if (control == VolumeUp && radio.imgPlus->isEnabled())
                radio.imgPlusClick();
            else if (control == VolumeDown && radio.imgMin->isEnabled())
                radio.imgMinClick();
            else if (control >= 0)
                radio.ControlCommand(control);
        });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool Enabled() const
    {
        if (m_control == VolumeUp)
            return m_radio->imgPlus->isEnabled();
        if (m_control == VolumeDown)
            return m_radio->imgMin->isEnabled();
        return !FaceSlots[m_control].needsPower || m_radio->State().RadioMode != 0;
    }

    int m_control;
};

// What the radio plays: its frequency and the station's name.
class FaceReadout : public FacePart {
public:
    using FacePart::FacePart;

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !m_radio || m_radio->State().RadioMode == 0 || !m_radio->isVisible())
            return {};
        const int frequency = m_radio->State().Radio.GetFrequency(0);
        return WithStation(FrequencyText(frequency) + QStringLiteral(" MHz"), StationName(*m_radio, frequency));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

    QRect rect() const override { return OnScreen(TfrmRadio::StationNameField.adjusted(0, 0, 0, 40)); }
};

// One row of the channel list on the page shown.
class FacePresetRow : public FacePart, public QAccessibleActionInterface {
public:
    FacePresetRow(TfrmRadio* radio, std::function<QAccessibleInterface*()> parent, int row)
        : FacePart(radio, std::move(parent)), m_row(row)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !m_radio)
            return {};
        const RadioState& state = m_radio->State();
        const int channel = ChannelOfRow(state.ChannelPage, m_row);
        if (channel < 1 || channel > state.ChannelCount || channel > RadioState::MaxChannels)
            return {};
        const int frequency = state.ChannelFreq[channel];
        return WithStation(QString::number(channel) + QStringLiteral(", ") + FrequencyText(frequency),
                           StationName(*m_radio, frequency));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.disabled = !m_radio || m_radio->State().RadioMode == 0;
        return state;
    }

    QRect rect() const override
    {
        const ChannelRowPlace place = ChannelRow(m_row);
        return OnScreen(QRect(place.indexX, place.pictureY, place.textX + 40 - place.indexX, 15));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction())
            return;
        const int row = m_row;
        Press([row](TfrmRadio& radio) { radio.RowCommand(row); });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int m_row;
};

// Registers a part with the accessibility cache, which owns it until the
// face's interface lets it go.
QAccessible::Id Register(std::vector<QAccessible::Id>& ids, QAccessibleInterface* part)
{
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(part);
    ids.push_back(id);
    return id;
}

// The channel rows of the page shown that hold a channel.
class FacePresetList : public FacePart {
public:
    FacePresetList(TfrmRadio* radio, std::function<QAccessibleInterface*()> parent) : FacePart(radio, std::move(parent))
    {
        for (int row = 0; row < RadioState::RowCount; ++row)
            Register(m_rows, new FacePresetRow(radio, [this] { return static_cast<QAccessibleInterface*>(this); }, row));
    }

    ~FacePresetList() override
    {
        for (QAccessible::Id id : m_rows)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? QStringLiteral("Channels") : QString();
    }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override
    {
        const ChannelRowPlace first = ChannelRow(0);
        const ChannelRowPlace last = ChannelRow(RadioState::RowCount - 1);
        return OnScreen(QRect(QPoint(first.indexX, first.pictureY), QPoint(last.textX + 40, last.pictureY + 15)));
    }

    int childCount() const override
    {
        int count = 0;
        while (count < RadioState::RowCount && !Row(count)->text(QAccessible::Name).isEmpty())
            ++count;
        return count;
    }

    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? Row(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (Row(index) == child)
                return index;
        return -1;
    }

private:
    QAccessibleInterface* Row(int row) const
    {
        return QAccessible::accessibleInterface(m_rows[static_cast<std::size_t>(row)]);
    }

    std::vector<QAccessible::Id> m_rows;
};

// The face window: its parts in place of the pictures it is drawn with.
class FaceAccessible : public QAccessibleWidget {
public:
    explicit FaceAccessible(TfrmRadio* radio) : QAccessibleWidget(radio, QAccessible::Window)
    {
        const auto self = [radio] { return QAccessible::queryAccessibleInterface(radio); };
        for (int control : Buttons)
            Register(m_parts, new FaceButton(radio, self, control));
        m_readout = Register(m_parts, new FaceReadout(radio, self));
        Register(m_parts, new FacePresetList(radio, self));
        m_changed = QObject::connect(radio, &TfrmRadio::FaceChanged, radio, [this] { Announce(); });
    }

    ~FaceAccessible() override
    {
        QObject::disconnect(m_changed);
        for (QAccessible::Id id : m_parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(m_parts.size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::accessibleInterface(m_parts[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (this->child(index) == child)
                return index;
        return -1;
    }

    // The buttons come first among the parts, in the order of the walk.
    QAccessibleInterface* focusChild() const override
    {
        auto* radio = static_cast<TfrmRadio*>(widget());
        return radio->isActiveWindow() ? child(static_cast<int>(FocusPlace(*radio))) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* part = child(index); part->rect().contains(x, y))
                return part;
        return nullptr;
    }

private:
    // A screen reader following the readout hears what the radio now plays.
    void Announce()
    {
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent changed(QAccessible::accessibleInterface(m_readout), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }

    std::vector<QAccessible::Id> m_parts;
    QAccessible::Id m_readout = 0;
    QMetaObject::Connection m_changed;
};

QAccessibleInterface* FaceFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TfrmRadio") && object && object->isWidgetType())
        return new FaceAccessible(static_cast<TfrmRadio*>(object));
    return nullptr;
}

} // namespace

int FaceFocusCount()
{
    return static_cast<int>(std::size(Buttons));
}

void AnnounceFaceFocus(TfrmRadio& radio)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&radio))
        if (QAccessibleInterface* focused = face->focusChild()) {
            QAccessibleEvent event(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
}

void PressFaceFocus(TfrmRadio& radio)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&radio);
    QAccessibleInterface* part = face ? face->child(static_cast<int>(FocusPlace(radio))) : nullptr;
    if (QAccessibleActionInterface* actions = part ? part->actionInterface() : nullptr)
        actions->doAction(QAccessibleActionInterface::pressAction());
}

void InstallFaceAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FaceFactory);
        return true;
    }();
    (void)installed;
}
