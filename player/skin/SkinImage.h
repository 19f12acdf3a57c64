#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

// A picture control of a skinned window: shows one image, lets the mouse
// events through to the window's handlers, and hides the pixels of the key
// colour when it is drawn transparent. The face picture of each window is
// one of these, and so are the small images that lie on it.
class SkinImage : public QWidget {
    Q_OBJECT
public:
    using MouseHandler = std::function<void(Qt::MouseButton button, int x, int y)>;
    using MoveHandler = std::function<void(int x, int y)>;
    using ClickHandler = std::function<void()>;

    explicit SkinImage(QWidget* parent);

    // The canvas: draw on it, then tell Changed() where. Everything changed
    // before the event loop turns again reaches the screen as one update of
    // the rectangle around it all.
    QImage& Canvas() { return m_canvas; }
    const QImage& Canvas() const { return m_canvas; }
    void SetPicture(const QImage& picture);
    // Pixels of the key colour are not shown; the picture still takes the
    // mouse over its whole rectangle.
    void SetTransparent(bool transparent);
    void Changed(const QRect& area);
    void Changed() { Changed(m_canvas.rect()); }
    // Counts the calls of Changed() that changed a pixel: equal counts mean
    // the canvas shows what it showed.
    std::uint64_t ChangeCount() const { return m_changeCount; }

    // The hint shown when the pointer rests over the picture, and whether
    // it is shown at all.
    void SetHint(const QString& hint);
    QString Hint() const { return m_hint; }
    void SetShowHint(bool show);
    bool ShowHint() const { return m_showHint; }

    MouseHandler OnMouseDown;
    MoveHandler OnMouseMove;
    MouseHandler OnMouseUp;
    ClickHandler OnClick;
    ClickHandler OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const QImage& Shown();

    QImage m_canvas;
    // The canvas with its key colour made see-through, made again on the
    // first paint after a change rather than on every paint.
    QImage m_shown;
    bool m_shownStale = true;
    std::uint64_t m_changeCount = 0;
    QRect m_pending;
    QString m_hint;
    bool m_showHint = false;
    bool m_transparent = false;
    bool m_swallowRelease = false;
};
