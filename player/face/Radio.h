#pragma once

#include "RadioServices.h"
#include "RadioState.h"
#include "session/UserMessages.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class FindAllStations;
class QTimer;
class RadioAlarm;
class RadioRecording;
class RecordingTimer;
class RadioMenu;
class SkinImage;
class SleepTimer;
class TfrmStore;
class TfrmEdit;

// The main window: the radio face. Its controls are areas of one face
// picture, found by hit regions; commands run on the release of a mouse
// button. Methods are spread over files by concern: RadioLifecycle.cpp
// (start-up, close, session), RadioSkin.cpp (regions, press and hover),
// RadioCommands.cpp (the release dispatch and the display steps),
// RadioDigits.cpp (digit pictures and the clock), RadioTuning.cpp (scale,
// pointer, scan timer), RadioVolume.cpp (mixer and knob), RadioRestore.cpp
// (power-on restore and the channel list), RadioReception.cpp (signal
// meter, stereo lamp and the station's own name).
class TfrmRadio : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 575;
    static constexpr int ClientHeight = 404;
    // The mixer's change notification, as the hidden mixer window gets it.
    static constexpr unsigned MM_MIXM_CONTROL_CHANGE = 0x3D1;
    // The station name field, blanked by "RES\MainBtn\name_mask.bmp".
    static constexpr QRect StationNameField{QPoint(127, 101), QSize(141, 15)};
    // Where the signal meter's pictures go.
    static constexpr QPoint SignalMeterAt{64, 120};


    // Construction binds the outside libraries, shapes the window, checks
    // for a tuner and reads the band; the creation event follows at once.
    TfrmRadio(RadioState& state, RadioServices services, QWidget* parent = nullptr);
    ~TfrmRadio() override;

    // Start-up could not complete (a library missing, no tuner, no ACPI
    // device): the program is to end without running its message loop.
    bool TerminateRequested() const { return m_terminateRequested; }

    void SetDialogs(TfrmStore* store, TfrmEdit* edit);

    // Components.
    SkinImage* imgBackground = nullptr;
    SkinImage* imgVolDot = nullptr;
    SkinImage* imgPlus = nullptr;
    SkinImage* imgMin = nullptr;
    SkinImage* Image1 = nullptr;
    QTimer* tmrScan = nullptr;
    QTimer* tmrTime = nullptr;

    // Form events.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();

    // The session is ending: close (the close sequence runs once).
    void QueryEndSession();
    // The computer resumed from suspend: the tuner gets its power state back.
    void ResumeFromSuspend();
    // The display is gone: the close sequence runs at once and shows no
    // message, there being nothing left to show one on.
    void DisplayLost();

    // Skin, press and hover.
    void imgBackgroundMouseDown(Qt::MouseButton button, int x, int y);
    void imgBackgroundMouseMove(int x, int y);
    void RestoreChannelRows(int row);
    // Whether a point of the face is on a control (a button, the knob or a
    // row of the channel list that takes clicks now); elsewhere a press
    // moves the window.
    bool OnControl(int x, int y) const;

    // Commands and display steps.
    void imgBackgroundMouseUp(Qt::MouseButton button, int x, int y);
    void DrawChannelPage(int page);
    void ShowFrequency(int frequency);
    // Draws digits ("87.70") in the readout.
    void ShowReadout(const QString& digits);
    void EraseStationName();
    void ShowStationName(int frequency);
    void StoreCommand();
    void EditCommand();
    // The command of a control (a slot of the hit regions) as its release
    // runs it, for the keyboard and the desktop's media controls: a control
    // that needs power does nothing while the radio is off, and the knob,
    // which needs a point, nothing at all.
    void ControlCommand(int slot);
    // A release on a row of the channel list (0 to 11) on the page shown.
    void RowCommand(int row);
    // Tunes a preset channel (1 to ChannelCount) as its row on the face
    // would, whatever page is shown; nothing while the radio is off.
    void PresetCommand(int channel);
    // The channel list in memory was replaced and committed (the editor's
    // Save, an import): the face shows the new list and the tuned
    // frequency's name from it.
    void ChannelListReplaced();

    // Digit pictures and the clock. size is "L" or "S" in either case;
    // any other size draws nothing.
    void DrawDigitText(int x, int y, const QString& text, const QString& size, int cells);
    void DrawDigitText2(int x, int y, const QString& text, const QString& size, int cells);
    void tmrTimeTimer();

    // Scale, pointer and scan timer.
    void BarFrequency();
    void AutoFrequency();
    void SetBarPointer();
    void tmrScanTimer();
    // Where a running scan is: the readout and the pointer follow it.
    void ShowScanPosition(int frequency);
    // Once a scan has ended: the readout, the name and the pointer show the
    // frequency tuned.
    void ShowTunedFrequency();
    void DotDown(Qt::MouseButton button, int x, int y);
    void DotMove(int x, int y);
    void DotUp(Qt::MouseButton button, int x, int y);

    // Volume and mixer.
    int MixerControl(int selector, int value);
    void MixerWndProc(unsigned message);
    void PlaceVolumeDot();
    void SetVolumeFromPoint(int x, int y);
    void StepVolume(int direction);
    // Sets the master volume to a raw value, the knob following, as the
    // sleep timer's fade and the alarm's rise turn it.
    void SetVolume(unsigned volume);
    void imgPlusClick();
    void imgMinClick();
    void imgPlusDblClick();
    void imgMinDblClick();
    void imgVolDotMouseDown(Qt::MouseButton button, int x, int y);
    void imgVolDotMouseMove(int x, int y);
    void imgVolDotMouseUp(Qt::MouseButton button, int x, int y);

    // What the tuner receives, when the module tells it (GetSignal or
    // GetStationText): the signal meter, the stereo lamp and, in a name
    // field that holds no stored name, the station's broadcast name. Read
    // on the clock's tick and after every tune; nothing while off.
    void ShowReception();

    // Power-on restore and the channel list.
    void RestoreRadioState();
    void ClearChannelList();

    // ACPI audio switch.
    int OpenAcpiDevice();
    int CallAcpiMethod(const char* method, int argument, int& result);

    // Fields.
    std::unique_ptr<Mixer> MixerHandle;
    int AudioOutput = 0;
    unsigned MixerVolume = 0;
    unsigned MixerMin = 0;
    unsigned MixerMax = 0;
    unsigned VolumeUnit = 0;

    // Drawing on the face: a picture from AppDir + a "RES\..." path, opaque
    // or with the key colour left out.
    void DrawFacePicture(int x, int y, const QString& resPath);
    void DrawKeyedFacePicture(int x, int y, const QString& resPath);
    // Writes a station name in the face font (Arial 8 pt, dark blue, no
    // background) at (147, 100), cut off at the end of its field: a long
    // name would run over the channel list, and erasing the field would
    // leave the rest behind.
    void WriteStationName(const QString& name);
    // Where the preset file lives (beside the program or in the user's
    // configuration folder).
    QString PresetFilePath() const { return m_state.PresetFilePath; }

    // The radio's own menu (station list files, keys, About).
    RadioMenu* Menu() const { return m_menu; }
    // What the radio does by the clock.
    SleepTimer* Sleep() const { return m_sleep; }
    RadioAlarm* Alarm() const { return m_alarm; }
    // Find all stations, from the menu or its key.
    FindAllStations* FindAll() const { return m_findAll; }
    RadioRecording* Recording() const { return m_recording; }
    RecordingTimer* RecordingClock() const { return m_recordingClock; }

    // What the readout and the name field show as last drawn: the digits,
    // and the name (empty when the field holds none). Screen readers say
    // what the face shows, not what the module reports.
    QString ReadoutShown() const { return m_readoutShown; }
    QString NameShown() const { return m_nameShown; }

    RadioState& State() { return m_state; }
    const RadioServices& Services() const { return m_services; }
    // True from a left press on empty face until its release: a drag from
    // there moves the window.
    bool HoldingWindow() const { return m_grip != WindowGrip::None; }
    // True while a scan command waits inside the module's AutoScan, or a
    // pass over the band holds the face.
    bool Scanning() const { return m_scanDepth > 0; }
    // Holds the face as a running scan does, for as long as it lives: for a
    // pass over the band, which waits in one scan after another. A
    // recording ends as the hold begins.
    class ScanHold {
    public:
        explicit ScanHold(TfrmRadio& radio);
        ~ScanHold() { --m_depth; }
        ScanHold(const ScanHold&) = delete;
        ScanHold& operator=(const ScanHold&) = delete;

    private:
        int& m_depth;
    };
    // A close or power-off was asked for while a scan ran: the scan is to
    // end so that it can be carried out.
    bool ScanCut() const { return m_closeAfterScan || m_powerOffAfterScan; }
    // Once the scan has ended: carries out a close or power-off asked for
    // meanwhile, and then answers true.
    bool CarryOutAfterScan();

    void setVisible(bool visible) override;

signals:
    // What the face shows of the radio changed (power, tuned frequency,
    // volume, presets), by whatever path: sent when the command that made
    // the change ends, also when its drawing failed half-way.
    void FaceChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Construct();
    void EndHelpers();
    void BuildComponents();
    void BuildRegions();
    void BindRegionLibrary();
    void BindRadioModule();
    void StartupMessage(const QString& text, const QString& caption, MessageIcon icon);
    void RequestTerminate();
    void ScanCommand(int direction);
    void PowerCommand();
    void PowerOn();
    void PowerOff();
    // row is the list row released on, -1 when the channel was chosen
    // another way.
    void SelectChannel(int row, int channel);
    bool RowSelectable(int row) const;
    bool SlotHit(int slot, int x, int y) const;
    bool SlotLive(int slot, int x, int y) const;
    bool RowLive(int row) const;
    QString SlotBase(int slot) const;
    void DrawSlotLook(int slot, const char* look);
    void DrawRowLook(int row, const char* picture);
    void GripWindow(int x, int y);
    void FollowGrip(QPoint pointer);
    void ReleaseLibraries();
    bool ModuleTellsReception() const;
    QString StereoLampPicture() const;
    // The name field now belongs to the tuned frequency, and storedName
    // tells whether that frequency has a stored name.
    void OpenNameField(bool storedName);

    RadioState& m_state;
    RadioServices m_services;
    std::unique_ptr<AcpiDevice> m_acpi;
    TfrmStore* m_store = nullptr;
    TfrmEdit* m_edit = nullptr;
    RadioMenu* m_menu = nullptr;
    SleepTimer* m_sleep = nullptr;
    RadioAlarm* m_alarm = nullptr;
    FindAllStations* m_findAll = nullptr;
    RadioRecording* m_recording = nullptr;
    RecordingTimer* m_recordingClock = nullptr;

    bool m_terminateRequested = false;
    bool m_activated = false;
    bool m_shown = false;
    bool m_closed = false;
    bool m_displayLost = false;
    // A press on empty face holds the window; it moves once the pointer
    // has gone the platform's drag distance with the button down, by the
    // window system's move or, where the window system has none, by hand.
    enum class WindowGrip { None, Pressed, MovingByHand };
    WindowGrip m_grip = WindowGrip::None;
    // Where the press held the window: on the screen and in the window.
    QPoint m_gripPoint;
    QPoint m_gripOffset;
    // A close or power-off asked for while a scan waits inside AutoScan is
    // carried out once AutoScan has returned: the module is never closed
    // under its own running call.
    int m_scanDepth = 0;
    bool m_closeAfterScan = false;
    bool m_powerOffAfterScan = false;
    // The name field: open once a frequency's stored name was shown in it,
    // closed by erasing it; the broadcast name drawn there, if any.
    bool m_nameFieldOpen = false;
    bool m_storedNameShown = false;
    QString m_receivedNameShown;
    QString m_readoutShown;
    QString m_nameShown;
    bool m_stereoShown = true;
    // What the last move drew over (a row, a control, or the empty face as
    // -1) and what the face was once it had: while the face is still that,
    // a move over the same place would draw the same pixels again.
    struct MoveLook {
        int target;
        bool pressed;
        std::uint64_t changeCount;
        int radioMode;
        int audioOutput;
        int muteOn;
        bool stereo;
        int channelPage;
        bool operator==(const MoveLook&) const = default;
    };
    MoveLook CurrentMoveLook(int target, bool pressed) const;
    bool MoveLookShown(int target, bool pressed) const;
    void NoteMoveLook(int target, bool pressed);
    std::optional<MoveLook> m_moveLook;
};
