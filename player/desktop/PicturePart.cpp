/*
 * Helpers for drawn parts: mapping their areas to the screen, deferring their commands, and a
 * register that keeps each part's accessibility id so it can be found by index and deleted with
 * the register.
 */
#include "PicturePart.h"

#include <QApplication>

QRect PicturePart::OnScreen(const QRect& area) const
{
    if (!m_window)
        return {};
    // Only the top-left corner is mapped and the size kept; once the window is gone the result is
    // an empty rectangle.
    return QRect(m_window->mapToGlobal(area.topLeft()), area.size());
}

void PicturePart::Press(std::function<void()> command) const
{
    QPointer<QWidget> window = m_window;
    // Queued, so the command runs after the accessibility call has returned; the QPointer shows
    // whether the window was deleted meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [window, command = std::move(command)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (window && (modal == nullptr || modal == window))
                command();
        },
        Qt::QueuedConnection);
}

QStringList AcceleratorBinding(const QString& keys)
{
    if (keys.isEmpty())
        return {};
    return {QString(), QString(), keys};
}

// Deletes each registered part through the accessibility cache, by the ids in the order they were
// added.
PartRegister::~PartRegister()
{
    for (QAccessible::Id id : m_ids)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessible::Id PartRegister::Add(QAccessibleInterface* part)
{
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(part);
    m_ids.push_back(id);
    return id;
}

QAccessibleInterface* PartRegister::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return QAccessible::accessibleInterface(m_ids[static_cast<std::size_t>(index)]);
}

int PartRegister::IndexOf(const QAccessibleInterface* part) const
{
    for (int index = 0; index < Count(); ++index)
        if (At(index) == part)
            return index;
    return -1;
}
