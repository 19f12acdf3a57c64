#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include "timers/AlarmSetting.h"
#include "timers/RecordingSchedule.h"

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class TfrmRadio;

// The radio's own menu, for what the face has no control for: find all
// stations, the station list in and out of files, the sleep timer, the
// alarm, recording, the key list and About. It opens on a right
// click where the face has no control, and from the keyboard (the Menu key,
// Shift+F10) under the readout. A command that cannot act now is shown
// disabled.
class RadioMenu : public QObject {
public:
    enum class FileUse { Open, Save };
    // Asks the user for a file; empty when they cancelled. The radio asks
    // with Qt's file dialogs; tests answer without one.
    using FileChooser = std::function<QString(FileUse use)>;

    explicit RadioMenu(TfrmRadio& radio);
    ~RadioMenu() override;

    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Asks the user for the alarm's settings; nothing when they cancelled.
    // The radio asks with its alarm dialog; tests answer without one.
    using AlarmChooser = std::function<std::optional<AlarmSetting>(const AlarmSetting& current)>;
    void SetAlarmChooser(AlarmChooser chooser) { m_chooseAlarm = std::move(chooser); }
    // Asks the user for the recording schedule; nothing when they cancelled.
    using ScheduleChooser = std::function<std::optional<RecordingSchedule>(const RecordingSchedule& current)>;
    void SetScheduleChooser(ScheduleChooser chooser) { m_chooseSchedule = std::move(chooser); }

    // Opens the menu at a point of the screen, or under the readout.
    void PopupAt(const QPoint& globalPoint);
    void PopupFromKeyboard();

    // The commands, as the menu runs them.
    void ImportStationList();
    void ExportStationList();
    void EditAlarm();
    void EditSchedule();
    void ShowKeys();
    void ShowAbout();

    QMenu* Menu() const { return m_menu; }
    QAction* FindAllAction() const { return m_findAll; }
    QAction* ImportAction() const { return m_import; }
    QAction* ExportAction() const { return m_export; }
    QMenu* SleepMenu() const { return m_sleepMenu; }
    QAction* AlarmAction() const { return m_alarm; }
    QAction* RecordAction() const { return m_record; }
    QAction* ScheduleAction() const { return m_schedule; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateActions();
    QString ChooseFile(FileUse use) const;
    void Tell(const QString& text, bool problem) const;

    TfrmRadio& m_radio;
    QMenu* m_menu;
    QAction* m_findAll;
    QAction* m_import;
    QAction* m_export;
    QMenu* m_sleepMenu;
    QActionGroup* m_sleepChoices;
    QAction* m_alarm;
    QAction* m_record;
    QAction* m_schedule;
    FileChooser m_chooseFile;
    AlarmChooser m_chooseAlarm;
    ScheduleChooser m_chooseSchedule;
};
