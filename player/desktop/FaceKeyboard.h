#pragma once

#include <QObject>

class TfrmRadio;

// The keyboard on the radio face: key presses that reach the main window run
// the command of the control the key map names, through the same code as a
// release over that control and under the same rules (radio off: only power,
// minimise and exit; a scan running: as the click would).
class FaceKeyboard : public QObject {
public:
    // Listens to the window's keys for as long as the window lives.
    explicit FaceKeyboard(TfrmRadio& radio);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmRadio& m_radio;
};
