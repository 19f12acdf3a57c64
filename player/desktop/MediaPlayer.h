#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class TfrmRadio;

// The radio face as the desktop's media controls see it: what plays (the
// station), whether it plays (the power), its volume (the knob), and the
// commands they may send. No bus here: MprisService puts it on one.
//
// Commands run as events of their own, as a click does, so that the caller
// gets its answer at once and an error is shown like any other; they act as
// the face's controls do, and not at all while a dialog of the program
// holds the face.
//
// The title is the station's RadioText while it sends one (what plays
// now), else the station's name from the presets, else the frequency. The
// RadioText changes without any action on the face: it is read every
// second and announced when it changed.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(TfrmRadio& radio, QObject* parent = nullptr);

    // Shows and raises the face (and a dialog open on it).
    void Raise();
    // Ends the program with its close sequence, as the end of the session
    // does: an open dialog is cancelled first.
    void Quit();

    // Play switches the radio on, Pause and Stop switch it off, PlayPause
    // switches it over, all through the power control.
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    // The next or previous preset in channel order, going round.
    void Next();
    void Previous();
    // Turns the knob to the step nearest the volume (0.0 to 1.0), as a
    // click on the knob does: only while the radio is on.
    void SetVolume(double volume);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    double Volume() const;
    // Next and Previous have a preset to go to.
    bool CanGoBetweenPresets() const;

signals:
    // Properties of the player that changed since they were last announced,
    // by name, with their new values.
    void PropertiesChanged(const QVariantMap& changed);

private:
    void Later(std::function<void()> command);
    void StepPreset(int direction);
    void SwitchPower(bool wantOn);
    bool FaceFree() const;
    QVariantMap Properties() const;
    QString RadioText() const;
    void AnnounceSoon();
    void Announce();

    TfrmRadio& m_radio;
    QVariantMap m_announced;
    bool m_announcePending = false;
    QTimer m_radioTextPoll;
    QString m_radioText;
    int m_lastChosen = 0;
};
