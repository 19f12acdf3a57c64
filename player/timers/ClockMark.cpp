/*
 * Draws a mark on the radio face and gives its hint as a tooltip. The constructor installs the
 * mark as an event filter on the face's background image. Draw records whether the mark is up and
 * has the radio draw either its picture or the bare panel. Tooltip events over the 13 by 13 area
 * get the hint while the mark is up.
 */
#include "ClockMark.h"

#include "face/Radio.h"
#include "skin/SkinImage.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

constexpr QSize MarkSize{13, 13};

}

ClockMark::ClockMark(TfrmRadio& radio, QString base, QPoint at, QString name, std::function<QString()> hint)
    : QObject(&radio), m_radio(radio), m_base(std::move(base)), m_at(at), m_name(std::move(name)),
      m_hint(std::move(hint))
{
    m_radio.imgBackground->installEventFilter(this);
}

void ClockMark::Draw(bool shown)
{
    // Set before drawing, so Hint answers at once for the picture just asked for.
    m_shown = shown;
    m_radio.DrawFacePicture(m_at.x(), m_at.y(),
                            QStringLiteral("RES\\MainBtn\\") + m_base +
                                (shown ? QStringLiteral(".bmp") : QStringLiteral("_none.bmp")));
}

QString ClockMark::HintAt(QPoint point) const
{
    return Area().contains(point) ? Hint() : QString();
}

QRect ClockMark::Area() const
{
    return QRect(m_at, MarkSize);
}

bool ClockMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_radio.imgBackground || event->type() != QEvent::ToolTip)
        return false;
    // Asked afresh each time the pointer rests, so the minutes left are
    // those of that moment.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = HintAt(help->pos());
    // Outside the mark, or while it is down, the event goes on to the background's own tooltip
    // handling.
    if (hint.isEmpty())
        return false;
    QToolTip::showText(help->globalPos(), hint, m_radio.imgBackground);
    return true;
}
