#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// A part of a window that is drawn on the window's picture and has no
// widget of its own: a button, a row, a readout, as screen readers are to
// see it. It lives as long as the window's interface, which registers it.
class PicturePart : public QAccessibleInterface {
public:
    using Parent = std::function<QAccessibleInterface*()>;

    PicturePart(QWidget* window, Parent parent) : m_window(window), m_parent(std::move(parent)) {}

    bool isValid() const override { return !m_window.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return m_parent(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // A rectangle of the window's picture in screen coordinates.
    QRect OnScreen(const QRect& area) const;

    // Runs the command once the caller has its answer, as a click would,
    // and not while another modal window than this part's own holds the
    // program.
    void Press(std::function<void()> command) const;

    QPointer<QWidget> m_window;

private:
    Parent m_parent;
};

// A part of a window of that class.
template <typename Window>
class PartOf : public PicturePart {
public:
    PartOf(Window* window, Parent parent) : PicturePart(window, std::move(parent)) {}

protected:
    Window* Owner() const { return static_cast<Window*>(m_window.data()); }

    // Runs the command on the window once the caller has its answer, if
    // the window is still shown then.
    void PressOn(std::function<void(Window&)> command) const
    {
        QPointer<Window> window = Owner();
        Press([window, command = std::move(command)] {
            if (window && window->isVisible())
                command(*window);
        });
    }
};

// The key binding of an action as AT-SPI readers take it: the bridge joins
// the list with ";" into "mnemonic;full path;accelerator", and keys that act
// wherever the window has the focus are accelerators. Empty keys: none.
QStringList AcceleratorBinding(const QString& keys);

// Registers parts with the accessibility cache, which owns them until the
// window's interface lets them go.
class PartRegister {
public:
    PartRegister() = default;
    PartRegister(const PartRegister&) = delete;
    PartRegister& operator=(const PartRegister&) = delete;
    ~PartRegister();

    QAccessible::Id Add(QAccessibleInterface* part);
    int Count() const { return static_cast<int>(m_ids.size()); }
    // The part registered at that place, null outside.
    QAccessibleInterface* At(int index) const;
    int IndexOf(const QAccessibleInterface* part) const;

private:
    std::vector<QAccessible::Id> m_ids;
};
