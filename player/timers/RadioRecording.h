#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class ClockMark;
class QTimer;
class TfrmRadio;

// Recording what the radio plays, through the radio module's recording
// entry points, into the user's music folder:
// "<music>/Solvane/<station> <yyyy-MM-dd> <HH-mm-ss>.opus", the station
// being its stored name, else the name it broadcasts, else its frequency.
// A lamp right of the clock shows a recording runs, its hint the time
// recorded. Tuning to another station, a scan, switching off and closing
// end the recording with its file closed whole; a new station is recorded
// only when asked again, so a scan never leaves a trail of short files.
class RadioRecording : public QObject {
public:
    explicit RadioRecording(TfrmRadio& radio);

    // The module can record, the radio is on and no scan holds the tuner.
    bool CanStart() const;
    bool Running() const { return m_running; }
    // The record command: starts a recording, or ends the one running.
    void Toggle();
    // Starts recording the station tuned; tells the user why it cannot
    // where the module refuses the file. True once it records.
    bool Start();
    // Ends a running recording.
    void Stop();
    // The tuner was tuned to frequency: a recording of another station ends.
    void Tuned(int frequency);

    // The seconds recorded, as the module last said, and as the hint shows
    // them ("1:05", "1:02:03").
    int Seconds() const { return m_seconds; }
    QString Elapsed() const;
    // The file of the recording running or last made.
    QString Path() const { return m_path; }
    ClockMark* Mark() const { return m_mark; }

    // The folder recordings go to: Solvane in the user's music folder
    // (XDG_MUSIC_DIR, else ~/Music).
    static QString Folder();
    // The file name for a station at a moment, the station's name made fit
    // for a file name on any system.
    static QString FileName(const QString& station, const QDateTime& at);

    // Asks the module how the recording goes: the time recorded, and
    // whether it ended by itself (then says why). Done every second while
    // a recording runs.
    void Poll();

private:
    QString StationTitle(int frequency) const;
    void Ended();

    TfrmRadio& m_radio;
    QTimer* m_timer;
    ClockMark* m_mark;
    bool m_running = false;
    int m_frequency = 0;
    int m_seconds = 0;
    QString m_path;
};
