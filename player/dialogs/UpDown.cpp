/*
 * Keeps a position inside a min..max range and writes it as decimal text into the bound line edit
 * after every change. Clicks on the upper or lower half, or the arrow keys, step it by one and
 * wrap at the ends. SetMin, SetMax and both steps all go through SetPosition, which clamps and
 * then calls Show, so the edit and the painted arrows follow the stored value.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

UpDown::UpDown(QLineEdit* associate, QWidget* parent) : QWidget(parent), m_associate(associate)
{
    // StrongFocus lets a click or Tab give this widget the focus, which keyPressEvent needs to see
    // the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    // The edit shows the starting position 1 from construction, before any setter runs.
    Show();
}

void UpDown::SetMin(int min)
{
    m_min = min;
    // Max is raised along with min so the range never turns empty: min 5 over max 3 gives 5..5.
    m_max = std::max(m_max, m_min);
    SetPosition(m_position);
}

void UpDown::SetMax(int max)
{
    // A max below min is lifted to min, so std::clamp in SetPosition always gets low <= high.
    m_max = std::max(max, m_min);
    SetPosition(m_position);
}

void UpDown::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    Show();
}

void UpDown::StepUp()
{
    // At the top the step wraps: with 1..9, position 9 steps to 1.
    SetPosition(m_position >= m_max ? m_min : m_position + 1);
}

void UpDown::StepDown()
{
    SetPosition(m_position <= m_min ? m_max : m_position - 1);
}

void UpDown::Show()
{
    if (m_associate)
        m_associate->setText(QString::number(m_position));
    update();
}

void UpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect whole = rect();
    const int half = whole.height() / 2;
    const QRect upper(0, 0, whole.width(), half);
    // On an odd height the lower box takes the extra row: height 21 gives 10 and 11.
    const QRect lower(0, half, whole.width(), whole.height() - half);
    for (const QRect& box : {upper, lower}) {
        painter.fillRect(box, palette().button());
        painter.setPen(palette().dark().color());
        // Shrinking by one pixel keeps the outline inside the box, since drawRect reaches one
        // pixel past the width and height.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? palette().buttonText() : palette().mid());
    const int cx = whole.width() / 2;
    // Both arrows sit 2 to 5 pixels from the dividing line and point away from it.
    const QPolygon upArrow({QPoint(cx - 3, half - 2), QPoint(cx + 3, half - 2), QPoint(cx, half - 5)});
    const QPolygon downArrow({QPoint(cx - 3, half + 2), QPoint(cx + 3, half + 2), QPoint(cx, half + 5)});
    painter.drawPolygon(upArrow);
    painter.drawPolygon(downArrow);
}

void UpDown::mousePressEvent(QMouseEvent* event)
{
    // Only the left button steps; other buttons go to the base class.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->position().y() < height() / 2.0)
        StepUp();
    else
        StepDown();
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        StepUp();
        break;
    case Qt::Key_Down:
        StepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
