#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <vector>

// Records the region of every paint event a widget gets, so a case can see
// how many screen updates one event caused and what each covered.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintSpy() override { m_widget->removeEventFilter(this); }

    // Lets every update asked for so far reach the widget (a window just
    // shown takes a few turns of the event loop), then forgets it.
    void Settle()
    {
        for (int turn = 0; turn < 10; ++turn) {
            painted.clear();
            QCoreApplication::processEvents();
            if (painted.empty() && m_widget->isVisible())
                break;
        }
        painted.clear();
    }
    // The updates the event loop delivers for what happened since Settle().
    const std::vector<QRegion>& Painted()
    {
        QCoreApplication::processEvents();
        return painted;
    }

    std::vector<QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    QWidget* m_widget;
};
