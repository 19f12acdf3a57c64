/*
 * Describes the radio face window to assistive technology through a Qt factory that matches the
 * TfrmRadio class name. FaceAccessible builds a fixed set of parts. First comes one per entry of
 * Controls, which keeps child indices equal to the face's focus places; then the readout, the
 * channel list, three clock marks, the find-all progress bar and a notification. Each part reads
 * its text, state and bounds from the face and its RadioState at every request, and presses
 * through the face's own commands. The face's FaceChanged signal makes FaceAccessible announce a
 * changed readout or knob step, and the free functions at the end let the face announce focus and
 * progress and press the focused control.
 */
#include "FaceAccessible.h"

#include "FaceKeys.h"
#include "PicturePart.h"
#include "face/ChannelRows.h"
#include "face/FaceSlots.h"
#include "face/FrequencyText.h"
#include "face/Radio.h"
#include "findall/FindAllStations.h"
#include "presets/PresetFile.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"
#include "timers/ClockMark.h"
#include "timers/RadioAlarm.h"
#include "timers/RadioRecording.h"
#include "timers/SleepTimer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <exception>
#include <functional>

namespace {

// The face's own buttons beyond its hit regions: the two volume pictures.
constexpr int VolumeUp = -1;
// Negative so they never match a slot number; each member that indexes FaceSlots first tests for
// these values or for a negative control.
constexpr int VolumeDown = -2;

// The controls a screen reader is offered, in the order of the face: the
// buttons and the knob.
constexpr int Controls[] = {
    Slot::Power, Slot::Minimise, Slot::Exit, Slot::Store, Slot::Edit, Slot::Output,
    Slot::Mute, Slot::TuneDown, Slot::ScanDown, Slot::Stop, Slot::ScanUp, Slot::TuneUp,
    Slot::Knob, VolumeUp, VolumeDown, Slot::PreviousPage, Slot::NextPage,
};

// Opens the preset file at each call and asks for the Station entry of this frequency, giving
// empty when there is none.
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
    // A FaceFocus outside Controls falls back to place 0, Power. With seventeen controls, a value
    // of 17 gives 0, and so does a negative value, which turns into a huge size_t.
    const auto place = static_cast<std::size_t>(radio.State().FaceFocus);
    return place < std::size(Controls) ? place : 0;
}

bool InFocus(TfrmRadio& radio, int control)
{
    // Only the active window has a focused control.
    return radio.isActiveWindow() && Controls[FocusPlace(radio)] == control;
}

// What the readout and the name field show: "87.70 MHz, Kanal Zwei", the
// frequency alone when the field holds no name, nothing while off.
QString ReadoutText(TfrmRadio& radio)
{
    // RadioMode 0 is the state that Power reports as unchecked, the radio switched off.
    if (radio.State().RadioMode == 0 || !radio.isVisible() || radio.ReadoutShown().isEmpty())
        return {};
    return WithStation(radio.ReadoutShown() + QStringLiteral(" MHz"), radio.NameShown());
}

// What lies on the face, drawn by the face's picture.
using FacePart = PartOf<TfrmRadio>;

// One face control, named by its slot number or a volume constant, pressed through the face's
// commands.
class FaceButton : public FacePart, public QAccessibleActionInterface {
public:
    FaceButton(TfrmRadio* radio, Parent parent, int control)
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
        if (type != QAccessible::Name || !Owner())
            return {};
        switch (m_control) {
        case VolumeUp:
            return QStringLiteral("Volume Up");
        case VolumeDown:
            return QStringLiteral("Volume Down");
        case Slot::Output:
            // AudioOutput 1 names the button Earphone, and any other value names it Speaker.
            return Owner()->AudioOutput == 1 ? QStringLiteral("Earphone") : QStringLiteral("Speaker");
        case Slot::PreviousPage:
            return QStringLiteral("Previous Page");
        case Slot::NextPage:
            return QStringLiteral("Next Page");
        default:
            // Every other control takes the hint that its entry in FaceSlots carries.
            return QString::fromLatin1(FaceSlots[m_control].hint);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!Owner())
            return state;
        state.disabled = !Enabled();
        state.focusable = true;
        state.focused = InFocus(*Owner(), m_control);
        // Only Power and Mute are toggles: Power is checked while RadioMode is not 0, and Mute
        // while MuteOn is not 0.
        if (m_control == Slot::Power || m_control == Slot::Mute) {
            state.checkable = true;
            state.checked = m_control == Slot::Power ? Owner()->State().RadioMode != 0 : Owner()->State().MuteOn != 0;
        }
        return state;
    }

    QRect rect() const override
    {
        if (!Owner())
            return {};
        if (m_control < 0)
            return OnScreen((m_control == VolumeUp ? Owner()->imgPlus : Owner()->imgMin)->geometry());
        const FaceSlot& slot = FaceSlots[m_control];
        // The button's size is that of its picture under RES\MainBtn, read through the face's
        // SkinPictureCache, so repeated queries need not decode it again while the file is
        // unchanged; a missing file throws as LoadSkinPicture does.
        const QImage picture = Owner()->State().SkinPictures.Load(
            Owner()->State().AppDir, QStringLiteral("RES\\MainBtn\\") + QLatin1String(slot.base) + QStringLiteral(".bmp"));
        return OnScreen(QRect(QPoint(slot.x, slot.y), picture.size()));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        // A disabled control ignores the press here, and the volume pictures are checked again
        // inside the command.
        if (actionName != pressAction() || !Enabled())
            return;
        const int control = m_control;
        PressOn([control](TfrmRadio& radio) {
            // The volume pictures take no clicks while they are disabled.
            if (control == VolumeUp && radio.imgPlus->isEnabled())
                radio.imgPlusClick();
            else if (control == VolumeDown && radio.imgMin->isEnabled())
                radio.imgMinClick();
            else if (control >= 0)
                radio.ControlCommand(control);
        });
    }

    QStringList keyBindingsForAction(const QString&) const override
    {
        if (m_control == VolumeUp || m_control == VolumeDown)
            return AcceleratorBinding(VolumeKeys(m_control == VolumeUp ? 1 : -1));
        return AcceleratorBinding(ControlKeys(m_control));
    }

private:
    bool Enabled() const
    {
        if (m_control == VolumeUp)
            return Owner()->imgPlus->isEnabled();
        if (m_control == VolumeDown)
            return Owner()->imgMin->isEnabled();
        // A slot marked needsPower is disabled while the radio is off; any other slot stays
        // enabled.
        return !FaceSlots[m_control].needsPower || Owner()->State().RadioMode != 0;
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
        return type == QAccessible::Name && Owner() ? ReadoutText(*Owner()) : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

    // The name field extended 40 pixels downward.
    QRect rect() const override { return OnScreen(TfrmRadio::StationNameField.adjusted(0, 0, 0, 40)); }
};

// One row of the channel list on the page shown.
class FacePresetRow : public FacePart, public QAccessibleActionInterface {
public:
    FacePresetRow(TfrmRadio* radio, Parent parent, int row)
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
        if (type != QAccessible::Name || !Owner())
            return {};
        const RadioState& state = Owner()->State();
        // Rows here count from 0, unlike the editor's 1 to 10. A channel outside 1 to
        // ChannelCount, or past MaxChannels, leaves the text empty, which FacePresetList reads as
        // no row.
        const int channel = ChannelOfRow(state.ChannelPage, m_row);
        if (channel < 1 || channel > state.ChannelCount || channel > RadioState::MaxChannels)
            return {};
        const int frequency = state.ChannelFreq[channel];
        return WithStation(QString::number(channel) + QStringLiteral(", ") + FrequencyText(frequency),
                           StationName(*Owner(), frequency));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Rows are disabled while the radio is off, and when there is no face.
        state.disabled = !Owner() || Owner()->State().RadioMode == 0;
        return state;
    }

    QRect rect() const override
    {
        const ChannelRowPlace place = ChannelRow(m_row);
        // Runs from the index column to 40 pixels past the text column, 15 pixels high, starting
        // at the row's picture line.
        return OnScreen(QRect(place.indexX, place.pictureY, place.textX + 40 - place.indexX, 15));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction())
            return;
        const int row = m_row;
        PressOn([row](TfrmRadio& radio) { radio.RowCommand(row); });
    }

    QStringList keyBindingsForAction(const QString&) const override { return AcceleratorBinding(RowKeys(m_row)); }

private:
    int m_row;
};

// The volume knob: its value is the knob's step, 0 to 24, as its dot shows
// it; a reader setting it turns the knob there.
class FaceKnob : public FacePart, public QAccessibleValueInterface {
public:
    using FacePart::FacePart;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::Slider; }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return QStringLiteral("Volume");
        if (type == QAccessible::Value && Owner())
            return QString::number(Owner()->State().VolumeStep);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!Owner())
            return state;
        state.disabled = Owner()->State().RadioMode == 0;
        state.focusable = true;
        state.focused = InFocus(*Owner(), Slot::Knob);
        return state;
    }

    QRect rect() const override
    {
        if (!Owner())
            return {};
        const FaceSlot& slot = FaceSlots[Slot::Knob];
        const QImage mask = Owner()->State().SkinPictures.Load(
            Owner()->State().AppDir, QStringLiteral("RES\\MainBtn\\") + QLatin1String(slot.mask));
        return OnScreen(QRect(QPoint(slot.x, slot.y), mask.size()));
    }

    // Gives 0 without a face, so the value is never empty.
    QVariant currentValue() const override { return Owner() ? Owner()->State().VolumeStep : 0; }
    QVariant minimumValue() const override { return 0; }
    QVariant maximumValue() const override { return RadioState::KnobStepCount - 1; }
    QVariant minimumStepSize() const override { return 1; }

    void setCurrentValue(const QVariant& value) override
    {
        bool number = false;
        const int step = value.toInt(&number);
        // Text, or a step outside 0 to KnobStepCount - 1, is ignored.
        if (!number || step < 0 || step >= RadioState::KnobStepCount)
            return;
        // The step becomes a volume of step times VolumeUnit: step 3 sets 3 * VolumeUnit.
        PressOn([step](TfrmRadio& radio) {
            // A knob that is off takes no turn, as it takes no click.
            if (radio.State().RadioMode != 0)
                radio.SetVolume(radio.VolumeUnit * static_cast<unsigned>(step));
        });
    }
};

// What a screen reader is told when the readout changes, wherever its
// focus is: readers speak a label's changes only while it has the focus,
// and a notification's whenever it shows.
class FaceNotice : public FacePart {
public:
    using FacePart::FacePart;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? m_text : QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    // Covers the name field, which the readout's area also covers; FaceAccessible::childAt passes
    // over this part, so a hit there finds the readout.
    QRect rect() const override { return OnScreen(TfrmRadio::StationNameField); }

    // Only stores the text; FaceChanged raises the event that makes a reader speak it.
    void Tell(const QString& text) { m_text = text; }

private:
    QString m_text;
};

// A mark beside the clock (the sleep timer's, the alarm's): its name and,
// as its description, the hint it shows; hidden while the mark is not up.
class FaceClockMark : public FacePart {
public:
    // mark picks the face's timer mark, or null when that timer does not exist; it is called again
    // at every query.
    FaceClockMark(TfrmRadio* radio, Parent parent, std::function<const ClockMark*(const TfrmRadio&)> mark)
        : FacePart(radio, std::move(parent)), m_mark(std::move(mark))
    {
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text type) const override
    {
        const ClockMark* mark = Shown();
        if (!mark)
            return {};
        if (type == QAccessible::Name)
            return mark->Name();
        return type == QAccessible::Description ? mark->Hint() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // Hidden while the mark is not up, though rect still gives its area then.
        state.invisible = !Shown();
        return state;
    }

    QRect rect() const override
    {
        const ClockMark* mark = Owner() ? m_mark(*Owner()) : nullptr;
        return mark ? OnScreen(mark->Area()) : QRect();
    }

private:
    const ClockMark* Shown() const
    {
        const ClockMark* mark = Owner() ? m_mark(*Owner()) : nullptr;
        return mark && mark->Shown() ? mark : nullptr;
    }

    std::function<const ClockMark*(const TfrmRadio&)> m_mark;
};

// Find all stations while it runs: how far the pass over the band has gone,
// and where it is and what it found as the description.
class FaceFindAllProgress : public FacePart, public QAccessibleValueInterface {
public:
    using FacePart::FacePart;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::ProgressBar; }

    QString text(QAccessible::Text type) const override
    {
        if (!Running())
            return {};
        if (type == QAccessible::Name)
            return QStringLiteral("Finding stations");
        if (type != QAccessible::Description)
            return {};
        // While a pass runs, gives the current frequency followed by "1 station found" or, for
        // three, "3 stations found".
        const int found = Owner()->FindAll()->FoundCount();
        return FrequencyText(Owner()->State().Radio.GetFrequency(0)) + QStringLiteral(" MHz, ") +
               (found == 1 ? QStringLiteral("1 station") : QStringLiteral("%1 stations").arg(found)) +
               QStringLiteral(" found");
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !Running();
        // Busy and visible only while a pass runs; with no FindAll object it counts as not
        // running.
        state.busy = Running();
        return state;
    }

    // Where the pointer runs along the scale.
    QRect rect() const override
    {
        if (!Owner())
            return {};
        const RadioState& state = Owner()->State();
        // Spans the bar from BarLeft to BarRight between the fixed heights 170 and 195.
        return OnScreen(QRect(QPoint(state.BarLeft, 170), QPoint(state.BarRight, 195)));
    }

    QVariant currentValue() const override { return Running() ? Owner()->FindAll()->Percent() : 0; }
    // A reader cannot set the progress, so the value is ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    bool Running() const { return Owner() && Owner()->FindAll() && Owner()->FindAll()->Running(); }
};

// The channel rows of the page shown that hold a channel.
class FacePresetList : public FacePart {
public:
    FacePresetList(TfrmRadio* radio, Parent parent) : FacePart(radio, std::move(parent))
    {
        // Rows 0 to RowCount - 1, each parented to this list.
        for (int row = 0; row < RadioState::RowCount; ++row)
            m_rows.Add(new FacePresetRow(radio, [this] { return static_cast<QAccessibleInterface*>(this); }, row));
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
        // Counts rows up to the first one with no text; since text reads the preset file, each
        // call to childCount, child or indexOfChild reads it once per row looked at.
        while (count < RadioState::RowCount && !m_rows.At(count)->text(QAccessible::Name).isEmpty())
            ++count;
        return count;
    }

    QAccessibleInterface* child(int index) const override { return index < childCount() ? m_rows.At(index) : nullptr; }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = m_rows.IndexOf(child);
        return index < childCount() ? index : -1;
    }

private:
    PartRegister m_rows;
};

// The face window: its parts in place of the pictures it is drawn with.
class FaceAccessible : public QAccessibleWidget {
public:
    explicit FaceAccessible(TfrmRadio* radio) : QAccessibleWidget(radio, QAccessible::Window)
    {
        const auto self = [radio] { return QAccessible::queryAccessibleInterface(radio); };
        // Controls are added first and in order, so the part at index FocusPlace is the focused
        // control; focusChild and PressFaceFocus rely on this.
        for (int control : Controls) {
            if (control == Slot::Knob)
                m_knob = m_parts.Add(new FaceKnob(radio, self));
            else
                m_parts.Add(new FaceButton(radio, self, control));
        }
        // Add returns the part's accessibility id, kept so the part can be found again when an
        // event is raised for it.
        m_readout = m_parts.Add(new FaceReadout(radio, self));
        m_parts.Add(new FacePresetList(radio, self));
        m_parts.Add(new FaceClockMark(radio, self, [](const TfrmRadio& face) -> const ClockMark* {
            return face.Sleep() ? face.Sleep()->Mark() : nullptr;
        }));
        m_parts.Add(new FaceClockMark(radio, self, [](const TfrmRadio& face) -> const ClockMark* {
            return face.Alarm() ? face.Alarm()->Mark() : nullptr;
        }));
        m_parts.Add(new FaceClockMark(radio, self, [](const TfrmRadio& face) -> const ClockMark* {
            return face.Recording() ? face.Recording()->Mark() : nullptr;
        }));
        m_progress = m_parts.Add(new FaceFindAllProgress(radio, self));
        // Kept as a pointer because FaceChanged writes the notice's text.
        m_notice = new FaceNotice(radio, self);
        m_parts.Add(m_notice);
        // Starting from what the face shows now means the first FaceChanged announces only a real
        // change.
        m_shown = ReadoutText(*radio);
        m_step = radio->State().VolumeStep;
        // The context is the face and the destructor disconnects, so the lambda holding this never
        // runs after the interface is gone.
        m_changed = QObject::connect(radio, &TfrmRadio::FaceChanged, radio, [this] { FaceChanged(); });
    }

    ~FaceAccessible() override { QObject::disconnect(m_changed); }

    int childCount() const override { return m_parts.Count(); }
    QAccessibleInterface* child(int index) const override { return m_parts.At(index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_parts.IndexOf(child); }

    // The controls come first among the parts, in the order of the walk.
    QAccessibleInterface* focusChild() const override
    {
        auto* radio = static_cast<TfrmRadio*>(widget());
        return radio->isActiveWindow() ? child(static_cast<int>(FocusPlace(*radio))) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The notification is passed over because its area lies within the readout's.
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* part = child(index); part->role() != QAccessible::Notification &&
                                                            part->rect().contains(x, y))
                return part;
        return nullptr;
    }

    // A screen reader following the pass hears how far it has gone.
    void AnnounceProgress()
    {
        QAccessibleInterface* progress = QAccessible::accessibleInterface(m_progress);
        // The event carries the bar's current percentage, which is 0 when no pass is running.
        QAccessibleValueChangeEvent changed(progress, progress->valueInterface()->currentValue());
        QAccessible::updateAccessibility(&changed);
    }

private:
    // A screen reader hears what the radio now plays, once a scan has
    // settled (not each frequency it passes), and follows the knob.
    void FaceChanged()
    {
        auto* radio = static_cast<TfrmRadio*>(widget());
        const QString shown = ReadoutText(*radio);
        // m_shown is left as it was while scanning, so once the scan settles the final readout is
        // compared with the last one announced, not with each frequency passed.
        if (shown != m_shown && !radio->Scanning()) {
            m_shown = shown;
            Notify(QAccessible::accessibleInterface(m_readout), QAccessible::NameChanged);
            // The notice is raised only when there is something to say and the face is the active
            // window; the readout's name change is sent in either case.
            if (!shown.isEmpty() && radio->isActiveWindow()) {
                m_notice->Tell(shown);
                Notify(m_notice, QAccessible::ObjectShow);
            }
        }
        // m_step is updated before the isActive check, so a turn made while no reader listens is
        // not reported later.
        if (radio->State().VolumeStep != m_step) {
            m_step = radio->State().VolumeStep;
            if (QAccessible::isActive()) {
                QAccessibleValueChangeEvent changed(QAccessible::accessibleInterface(m_knob), m_step);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }

    // Builds no event at all when no assistive technology listens.
    static void Notify(QAccessibleInterface* part, QAccessible::Event type)
    {
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent event(part, type);
        QAccessible::updateAccessibility(&event);
    }

    PartRegister m_parts;
    QAccessible::Id m_readout = 0;
    QAccessible::Id m_knob = 0;
    QAccessible::Id m_progress = 0;
    FaceNotice* m_notice = nullptr;
    QString m_shown;
    int m_step = 0;
    QMetaObject::Connection m_changed;
};

QAccessibleInterface* FaceFactory(const QString& className, QObject* object)
{
    // The class name and widget checks guard the static cast.
    if (className == QLatin1String("TfrmRadio") && object && object->isWidgetType())
        return new FaceAccessible(static_cast<TfrmRadio*>(object));
    return nullptr;
}

} // namespace

int FaceFocusCount()
{
    // Seventeen, the number of places the focus walk steps through.
    return static_cast<int>(std::size(Controls));
}

void AnnounceFaceFocus(TfrmRadio& radio)
{
    if (!QAccessible::isActive())
        return;
    // Raises a focus event for the control the face's focus place names, and does nothing when the
    // face is not the active window.
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&radio))
        if (QAccessibleInterface* focused = face->focusChild()) {
            QAccessibleEvent event(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
}

void AnnounceFindAllProgress(TfrmRadio& radio)
{
    if (!QAccessible::isActive())
        return;
    // dynamic_cast yields null when the face's interface did not come from FaceFactory, and then
    // nothing is announced.
    if (auto* face = dynamic_cast<FaceAccessible*>(QAccessible::queryAccessibleInterface(&radio)))
        face->AnnounceProgress();
}

void PressFaceFocus(TfrmRadio& radio)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&radio);
    QAccessibleInterface* part = face ? face->child(static_cast<int>(FocusPlace(radio))) : nullptr;
    // The knob offers no action interface, so a press while it holds the focus does nothing.
    if (QAccessibleActionInterface* actions = part ? part->actionInterface() : nullptr)
        actions->doAction(QAccessibleActionInterface::pressAction());
}

void InstallFaceAccessibility()
{
    // Installed on the first call only, through the once-initialised local static.
    static const bool installed = [] {
        QAccessible::installFactory(FaceFactory);
        return true;
    }();
    (void)installed;
}
