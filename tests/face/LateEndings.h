#pragma once

#include "face/Radio.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QObject>

// Watches every child a face is given from its construction on, and notes
// those that end after the face has stopped being one.
class LateEndings : public QObject {
public:
    LateEndings() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || !qobject_cast<TfrmRadio*>(watched))
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        QObject::connect(child, &QObject::destroyed, this, [this, face = watched] {
            if (!qobject_cast<TfrmRadio*>(face))
                ++m_late;
        });
        return false;
    }

    int Late() const { return m_late; }

private:
    int m_late = 0;
};
