#pragma once

#include <QObject>
#include <QPoint>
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
    // hint gives the text shown while the mark is up.
    ClockMark(TfrmRadio& radio, QString base, QPoint at, std::function<QString()> hint);

    // Draws the mark, or the bare panel where it goes.
    void Draw(bool shown);
    // The face was drawn anew, without the mark.
    void Cleared() { m_shown = false; }
    bool Shown() const { return m_shown; }
    // The hint at a point of the face: empty where the mark is not up.
    QString HintAt(QPoint point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmRadio& m_radio;
    QString m_base;
    QPoint m_at;
    std::function<QString()> m_hint;
    bool m_shown = false;
};
