#include "Radio.h"

#include "ChannelRows.h"
#include "desktop/FaceKeys.h"
#include "FaceSlots.h"
#include "PlatformError.h"
#include "Regions.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWindow>

#include <utility>

namespace {

QString MainButton(const QString& base, const char* look)
{
    return QStringLiteral("RES\\MainBtn\\") + base + QLatin1String(look) + QStringLiteral(".bmp");
}

// Neighbours a hovered control repaints in their normal look first; -1
// stands for the sixth lower button picture, which has no slot.
constexpr int SixthButton = -1;
constexpr int NoNeighbour = -2;

// What a move draws over, besides the control slots.
constexpr int EmptyFaceTarget = -1;
constexpr int RowTarget = 100;

struct Neighbours {
    int first;
    int second;
};

Neighbours NeighboursOf(int slot)
{
    switch (slot) {
    case 3: return {4, NoNeighbour};
    case 4: return {3, 5};
    case 5: return {4, 6};
    case 6: return {5, 8};
    case 8: return {6, SixthButton};
    case 9: return {10, NoNeighbour};
    case 10: return {9, 11};
    case 11: return {10, 12};
    case 12: return {11, 13};
    case 13: return {12, NoNeighbour};
    default: return {NoNeighbour, NoNeighbour};
    }
}

} // namespace

void TfrmRadio::DrawFacePicture(int x, int y, const QString& resPath)
{
    const QImage picture = m_state.SkinPictures.Load(m_state.AppDir, resPath);
    // A picture over the whole name field (its mask, a whole face) wipes
    // the name written there.
    if (QRect(QPoint(x, y), picture.size()).contains(StationNameField))
        m_nameShown.clear();
    imgBackground->Changed(DrawOpaque(imgBackground->Canvas(), x, y, picture));
}

void TfrmRadio::DrawKeyedFacePicture(int x, int y, const QString& resPath)
{
    imgBackground->Changed(
        DrawKeyed(imgBackground->Canvas(), x, y, m_state.SkinPictures.Load(m_state.AppDir, resPath), TransparentKey()));
}

void TfrmRadio::WriteStationName(const QString& name)
{
    QPainter painter(&imgBackground->Canvas());
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(QColor(19, 100, 149));
    painter.setClipRect(StationNameField);
    painter.drawText(QRect(147, 100, 508 - 147, 340 - 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    imgBackground->Changed(StationNameField);
    if (!name.isEmpty())
        m_nameShown = name;
}

void TfrmRadio::BuildRegions()
{
    // A mask of another size than the face, or one no face outline could
    // need, is refused like an unreadable picture: as a window shape it would
    // end the program at the display.
    const QString maskPath = QStringLiteral("RES\\mask.bmp");
    const QSize face(508, 340);
    const auto refuse = [&] {
        return PlatformError("Cannot use picture " + SkinFilePath(m_state.AppDir, maskPath).toStdString() +
                             " as the window's shape");
    };
    const QImage windowMask = LoadSkinPicture(m_state.AppDir, maskPath);
    if (windowMask.size() != face)
        throw refuse();
    m_state.WindowRegion.reset(m_state.GetPictureRegion(&windowMask, m_state.TransparentColor, 0));
    if (!FitsWindowShape(m_state.WindowRegion.get(), face))
        throw refuse();
    SetWindowRgn(this, m_state.WindowRegion.get());

    auto build = [this](int slot, const QImage& mask) {
        const FaceSlot& place = FaceSlots[slot];
        OwnedRegion region(m_state.GetPictureRegion(&mask, m_state.TransparentColor, 0));
        if (place.moved)
            OffsetRgn(region.get(), place.x, place.y);
        m_state.ButtonRegions[slot] = std::move(region);
    };
    auto loadMask = [this](int slot) {
        return LoadSkinPicture(m_state.AppDir, QStringLiteral("RES\\MainBtn\\") + FaceSlots[slot].mask);
    };
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 8})
        build(slot, loadMask(slot));
    const QImage tuneMask = loadMask(9);
    for (int slot = 9; slot <= 13; ++slot)
        build(slot, tuneMask);
    for (int slot : {14, 15, 16})
        build(slot, loadMask(slot));
    m_state.ButtonRegionCount = FaceSlotCount;
}

bool TfrmRadio::SlotHit(int slot, int x, int y) const
{
    return slot < m_state.ButtonRegionCount && m_state.ButtonRegions[slot] &&
           PtInRegion(m_state.ButtonRegions[slot].get(), x, y);
}

bool TfrmRadio::SlotLive(int slot, int x, int y) const
{
    return SlotHit(slot, x, y) && (!FaceSlots[slot].needsPower || m_state.RadioMode != 0);
}

bool TfrmRadio::RowLive(int row) const
{
    return m_state.RadioMode != 0 && ChannelOfRow(m_state.ChannelPage, row) <= m_state.ChannelCount;
}

QString TfrmRadio::SlotBase(int slot) const
{
    if (slot == Slot::Output)
        return AudioOutput == 1 ? QStringLiteral("bu_4a") : QStringLiteral("bu_4");
    if (slot == Slot::Mute)
        return m_state.MuteOn != 0 ? QStringLiteral("bu_5") : QStringLiteral("bu_5a");
    return QString::fromLatin1(FaceSlots[slot].base);
}

void TfrmRadio::DrawSlotLook(int slot, const char* look)
{
    if (slot == SixthButton) {
        DrawFacePicture(293, 234, StereoLampPicture());
        return;
    }
    const FaceSlot& place = FaceSlots[slot];
    if (!place.base)
        return;
    DrawFacePicture(place.x, place.y, MainButton(SlotBase(slot), look));
}

void TfrmRadio::DrawRowLook(int row, const char* picture)
{
    const ChannelRowPlace place = ChannelRow(row);
    DrawFacePicture(place.pictureX, place.pictureY, QStringLiteral("RES\\MainBtn\\") + QLatin1String(picture));
    // A row past the list shows no text: the text kept for its channel
    // may be that of a channel since deleted.
    const int channel = ChannelOfRow(m_state.ChannelPage, row);
    if (channel >= 1 && channel <= m_state.ChannelCount && channel <= RadioState::MaxChannels)
        DrawDigitText(place.textX, place.textY, m_state.ChannelFreqText[channel], QStringLiteral("S"), 6);
}

bool TfrmRadio::OnControl(int x, int y) const
{
    for (int slot = 0; slot < m_state.ButtonRegionCount; ++slot)
        if (SlotHit(slot, x, y))
            return true;
    for (int row = 0; row < RadioState::RowCount; ++row)
        if (InChannelRowArea(row, x, y) && (row < 6 || m_state.RadioMode != 0))
            return true;
    return false;
}

void TfrmRadio::imgBackgroundMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton && !OnControl(x, y)) {
        GripWindow(x, y);
        return;
    }

    for (int row = 0; row < RadioState::RowCount; ++row) {
        if (InChannelRowArea(row, x, y) && RowLive(row)) {
            DrawRowLook(row, "channel_d.bmp");
            m_state.ChannelPressed[row] = 1;
            return;
        }
    }
    for (int slot = 0; slot < m_state.ButtonRegionCount; ++slot) {
        if (!SlotLive(slot, x, y))
            continue;
        if (slot == Slot::Knob) {
            if (button == Qt::LeftButton)
                m_state.ButtonPressed[slot] = 1;
        } else {
            DrawSlotLook(slot, "_d");
            m_state.ButtonPressed[slot] = 1;
        }
        return;
    }
}

void TfrmRadio::imgBackgroundMouseMove(int x, int y)
{
    if (HoldingWindow())
        return;
    // A move within the place the last one drew, with nothing on the face
    // changed since, would draw the same pixels again and ask the system
    // about each of their files (sixteen over the empty face), at every
    // move.
    for (int row = 0; row < RadioState::RowCount; ++row) {
        if (InChannelRowArea(row, x, y) && RowLive(row)) {
            const bool pressed = m_state.ChannelPressed[row] != 0;
            if (MoveLookShown(RowTarget + row, pressed))
                return;
            DrawRowLook(row, pressed ? "channel_d.bmp" : "channel_o.bmp");
            m_state.ChannelHover[row] = 1;
            RestoreChannelRows(row + 1);
            NoteMoveLook(RowTarget + row, pressed);
            return;
        }
    }
    for (int slot = 0; slot < m_state.ButtonRegionCount; ++slot) {
        if (!SlotLive(slot, x, y))
            continue;
        if (slot == Slot::Knob || slot == Slot::Unused)
            return;
        const bool pressed = m_state.ButtonPressed[slot] != 0;
        if (MoveLookShown(slot, pressed))
            return;
        const Neighbours neighbours = NeighboursOf(slot);
        for (int neighbour : {neighbours.first, neighbours.second})
            if (neighbour != NoNeighbour)
                DrawSlotLook(neighbour, "");
        if (slot == Slot::Output) {
            imgBackground->SetHint(HintWithKeys(
                AudioOutput == 1 ? QStringLiteral("Earphone") : QStringLiteral("Speaker"), ControlKeys(slot)));
            imgBackground->SetShowHint(true);
        } else if (FaceSlots[slot].hint) {
            imgBackground->SetHint(HintWithKeys(QString::fromLatin1(FaceSlots[slot].hint), ControlKeys(slot)));
            imgBackground->SetShowHint(true);
        }
        DrawSlotLook(slot, pressed ? "_d" : "_o");
        NoteMoveLook(slot, pressed);
        return;
    }

    imgBackground->SetShowHint(false);
    if (MoveLookShown(EmptyFaceTarget, false))
        return;
    for (int slot : {0, 1, 2})
        DrawSlotLook(slot, "");
    if (m_state.RadioMode != 0) {
        for (int slot : {3, 4, 5, 6, SixthButton, 8, 9, 10, 11, 12, 13, 15, 16})
            DrawSlotLook(slot, "");
        RestoreChannelRows(0);
    }
    NoteMoveLook(EmptyFaceTarget, false);
}

TfrmRadio::MoveLook TfrmRadio::CurrentMoveLook(int target, bool pressed) const
{
    return {target,       pressed,         imgBackground->ChangeCount(), m_state.RadioMode, AudioOutput,
            m_state.MuteOn, m_stereoShown, m_state.ChannelPage};
}

bool TfrmRadio::MoveLookShown(int target, bool pressed) const
{
    return m_moveLook == CurrentMoveLook(target, pressed);
}

void TfrmRadio::NoteMoveLook(int target, bool pressed)
{
    m_moveLook = CurrentMoveLook(target, pressed);
}

void TfrmRadio::RestoreChannelRows(int row)
{
    for (int r = 0; r < RadioState::RowCount; ++r) {
        if (m_state.ChannelHover[r] && r != row - 1) {
            DrawRowLook(r, "channel.bmp");
            m_state.ChannelHover[r] = 0;
        }
    }
}

void TfrmRadio::GripWindow(int x, int y)
{
    // The move waits for the pointer to go somewhere: a tap (a press and
    // its release at once, as a touchpad or a quick click sends them)
    // would start the window system's move after its release had already
    // come, and the window would then follow the pointer until the next
    // click.
    m_grip = WindowGrip::Pressed;
    m_gripPoint = imgBackground->mapToGlobal(QPoint(x, y));
    m_gripOffset = m_gripPoint - pos();
}

void TfrmRadio::FollowGrip(QPoint pointer)
{
    if (m_grip == WindowGrip::Pressed) {
        if ((pointer - m_gripPoint).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return;
        // The window system moves the window until the button is released
        // and keeps that release to itself. It follows the pointer from
        // where it is now: the few pixels to here are lost. Moving the
        // window by them first would not help, as Qt hands the window
        // system the pointer's place in the window as it stood before.
        if (QWindow* window = windowHandle(); window && window->startSystemMove()) {
            m_grip = WindowGrip::None;
            return;
        }
        m_grip = WindowGrip::MovingByHand;
    }
    move(pointer - m_gripOffset);
}

bool TfrmRadio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgBackground && HoldingWindow()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                FollowGrip(mouse->globalPosition().toPoint());
                return true;
            }
            // The release went elsewhere: the pointer hovers again.
            m_grip = WindowGrip::None;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_grip = WindowGrip::None;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
