#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TfrmRadio;

// A small mark beside the clock that tells something runs by the clock (the
// sleep timer, the alarm), and says what when the pointer rests on it. It
// is a picture of the face, not a control: a click on it is a click on the
// empty face.
class ClockMark : public QObject {
public:
    // base names the pictures "RES\MainBtn\<base>.bmp" and "<base>_none.bmp";
    // name is what screen readers call it, hint gives the text shown while
    // the mark is up.
    ClockMark(TfrmRadio& radio, QString base, QPoint at, QString name, std::function<QString()> hint);

    // Draws the mark, or the bare panel where it goes.
    void Draw(bool shown);
    // The face was drawn anew, without the mark.
    void Cleared() { m_shown = false; }
    bool Shown() const { return m_shown; }
    // The hint at a point of the face: empty where the mark is not up.
    QString HintAt(QPoint point) const;
    // What screen readers call the mark and tell of it while it is up.
    const QString& Name() const { return m_name; }
    QString Hint() const { return m_shown ? m_hint() : QString(); }
    // Where the mark is on the face.
    QRect Area() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmRadio& m_radio;
    QString m_base;
    QPoint m_at;
    QString m_name;
    std::function<QString()> m_hint;
    bool m_shown = false;
};
