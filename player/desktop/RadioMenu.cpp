/*
 * Builds the radio face's context menu and carries out its commands. The constructor creates every
 * action once and filters context-menu events on the background image, so a mouse or keyboard menu
 * request there opens the menu. UpdateActions sets enabled states, checks and labels from the
 * radio before each popup, and again at the start of the commands with preconditions. File,
 * schedule and alarm choices come from m_chooseFile, m_chooseSchedule and m_chooseAlarm when set,
 * else from dialogs; PlatformError failures are shown through the radio's message service.
 */
#include "RadioMenu.h"

#include "face/Radio.h"
#include "FaceKeys.h"
#include "findall/FindAllStations.h"
#include "PlatformError.h"
#include "skin/SkinImage.h"
#include "StationListFiles.h"
#include "timers/AlarmDialog.h"
#include "timers/RadioAlarm.h"
#include "timers/RadioRecording.h"
#include "timers/RecordingTimer.h"
#include "timers/ScheduleDialog.h"
#include "timers/SleepTimer.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>

namespace {

// Two filters separated by ";;", the CSV one offered first.
const QString CsvFilter = QStringLiteral("Station lists (*.csv);;All files (*)");

// Under the frequency readout, where keyboard users look.
constexpr QPoint KeyboardPopupAt{145, 140};

} // namespace

// Each addAction appends, so the menu's order is the order these initialisers run, which C++ takes
// from the members' declaration order rather than from this list.
RadioMenu::RadioMenu(TfrmRadio& radio)
    : QObject(&radio), m_radio(radio), m_menu(new QMenu(&radio)),
      m_findAll(m_menu->addAction(QStringLiteral("&Find All Stations..."), this,
                                  [this] { m_radio.FindAll()->Start(); })),
      m_import(m_menu->addAction(QStringLiteral("&Import Station List..."), this, &RadioMenu::ImportStationList)),
      m_export(m_menu->addAction(QStringLiteral("&Export Station List..."), this, &RadioMenu::ExportStationList)),
      m_sleepMenu(m_menu->addMenu(QStringLiteral("&Sleep Timer"))), m_sleepChoices(new QActionGroup(this)),
      m_alarm(m_menu->addAction(QStringLiteral("A&larm (while Solvane runs)..."), this, &RadioMenu::EditAlarm)),
      m_record(m_menu->addAction(QStringLiteral("&Record"), this, [this] { m_radio.Recording()->Toggle(); })),
      m_schedule(m_menu->addAction(QStringLiteral("Recording Sc&hedule (while Solvane runs)..."), this,
                                   &RadioMenu::EditSchedule))
{
    m_menu->setAccessibleName(QStringLiteral("Radio menu"));
    // The popup window is named too, for the window system's tools.
    m_menu->setWindowTitle(m_menu->accessibleName());
    // WidgetShortcut keeps the bare letter to the widget the action is added to, here the menu,
    // instead of the whole window.
    m_findAll->setShortcut(QKeySequence(Qt::Key_F));
    m_findAll->setShortcutContext(Qt::WidgetShortcut);
    m_record->setShortcut(QKeySequence(Qt::Key_R));
    m_record->setShortcutContext(Qt::WidgetShortcut);
    // insertSeparator puts the line before the given action, here above Import and above the sleep
    // submenu.
    m_menu->insertSeparator(m_import);
    m_menu->insertSeparator(m_sleepMenu->menuAction());
    // 0 is put before the timer's choices to stand for Off.
    for (int minutes : QList<int>{0} + SleepTimer::Choices()) {
        QAction* choice = m_sleepMenu->addAction(minutes == 0 ? QStringLiteral("&Off")
                                                              : QStringLiteral("%1 minutes").arg(minutes));
        choice->setCheckable(true);
        // The minutes kept in data let UpdateActions check the choice that matches the timer.
        choice->setData(minutes);
        m_sleepChoices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, minutes] { m_radio.Sleep()->Set(minutes); });
    }
    m_menu->addSeparator();
    QAction* keys = m_menu->addAction(QStringLiteral("&Keys"), this, &RadioMenu::ShowKeys);
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    keys->setShortcutContext(Qt::WidgetShortcut);
    m_menu->addAction(QStringLiteral("&About Solvane"), this, &RadioMenu::ShowAbout);
    m_radio.imgBackground->installEventFilter(this);
}

RadioMenu::~RadioMenu() = default;

bool RadioMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_radio.imgBackground || event->type() != QEvent::ContextMenu)
        return false;
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // A mouse request over one of the face's controls is swallowed with no menu; a keyboard
    // request is not checked against the controls.
    if (menuEvent->reason() == QContextMenuEvent::Mouse && m_radio.OnControl(menuEvent->x(), menuEvent->y()))
        return true;
    PopupAt(menuEvent->globalPos());
    return true;
}

void RadioMenu::UpdateActions()
{
    m_findAll->setEnabled(m_radio.FindAll()->Available());
    // The list goes onto the face, which shows it only while the radio is
    // on; a scan holds the face until it ends.
    m_import->setEnabled(m_radio.State().RadioMode != 0 && !m_radio.Scanning());
    // A radio that is off has nothing to switch off.
    m_sleepMenu->menuAction()->setEnabled(m_radio.State().RadioMode != 0);
    const SleepTimer& sleep = *m_radio.Sleep();
    // Checks the choice whose minutes equal the timer's chosen value and unchecks the rest.
    for (QAction* choice : m_sleepChoices->actions())
        choice->setChecked(choice->data().toInt() == sleep.Chosen());
    // For example a timer with 12 minutes to go reads "Sleep Timer (12 min left)".
    m_sleepMenu->setTitle(sleep.Chosen() == 0
                              ? QStringLiteral("&Sleep Timer")
                              : QStringLiteral("&Sleep Timer (%1 min left)").arg(sleep.MinutesLeft()));
    m_alarm->setEnabled(!m_radio.Scanning());
    // A module that cannot record, a radio that is off or a scan leave
    // nothing to record.
    const RadioRecording& recording = *m_radio.Recording();
    // Stays enabled while a recording runs so that it can stop it, even when a new recording could
    // not start.
    m_record->setEnabled(recording.Running() || recording.CanStart());
    m_record->setText(recording.Running() ? QStringLiteral("Stop &Recording (%1)").arg(recording.Elapsed())
                                          : QStringLiteral("&Record"));
    // A module that cannot record has nothing to schedule.
    m_schedule->setEnabled(static_cast<bool>(m_radio.State().Radio.GetRecording) && !m_radio.Scanning());
}

void RadioMenu::PopupAt(const QPoint& globalPoint)
{
    // Refreshed first so the menu shows the radio as it is at this moment.
    UpdateActions();
    m_menu->popup(globalPoint);
}

void RadioMenu::PopupFromKeyboard()
{
    // KeyboardPopupAt is in the background image's coordinates and is turned into a screen point
    // here.
    PopupAt(m_radio.imgBackground->mapToGlobal(KeyboardPopupAt));
}

// An empty string means the user cancelled, which each caller checks.
QString RadioMenu::ChooseFile(FileUse use) const
{
    if (m_chooseFile)
        return m_chooseFile(use);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (use == FileUse::Open)
        return QFileDialog::getOpenFileName(&m_radio, QStringLiteral("Import Station List"), documents, CsvFilter);
    return QFileDialog::getSaveFileName(&m_radio, QStringLiteral("Export Station List"),
                                        QDir(documents).filePath(QStringLiteral("Solvane stations.csv")), CsvFilter);
}

void RadioMenu::Tell(const QString& text, bool problem) const
{
    // Without a message service nothing is shown.
    if (UserMessages* messages = m_radio.Services().Messages)
        messages->Show({text, QString::fromLatin1(ApplicationTitle), problem ? MessageIcon::Warning : MessageIcon::Information});
}

void RadioMenu::ImportStationList()
{
    // The enabled state is refreshed and obeyed here too, so the command keeps its precondition
    // even when called while the menu is closed.
    UpdateActions();
    if (!m_import->isEnabled())
        return;
    const QString path = ChooseFile(FileUse::Open);
    if (path.isEmpty())
        return;
    try {
        // A non-empty problem list means the file was rejected and the stations were left as they
        // were.
        const QList<StationCsvProblem> problems = ::ImportStationList(m_radio.State(), path);
        if (!problems.isEmpty()) {
            Tell(QStringLiteral("The station list was not imported; nothing was changed.\n\n") + ProblemsText(problems),
                 true);
            return;
        }
    } catch (const PlatformError& error) {
        Tell(QString::fromStdString(error.what()), true);
        return;
    }
    // Reached only after an import with no problems; the face is told its channel list was
    // replaced, then that it changed.
    m_radio.ChannelListReplaced();
    emit m_radio.FaceChanged();
}

void RadioMenu::ExportStationList()
{
    const QString path = ChooseFile(FileUse::Save);
    if (path.isEmpty())
        return;
    try {
        ::ExportStationList(m_radio.State(), path);
    } catch (const PlatformError& error) {
        Tell(QString::fromStdString(error.what()), true);
    }
}

void RadioMenu::EditSchedule()
{
    UpdateActions();
    if (!m_schedule->isEnabled())
        return;
    // The current schedule is handed to the hook or dialog; a cancelled choice leaves the clock
    // untouched.
    const RecordingSchedule current = m_radio.RecordingClock()->Schedule();
    std::optional<RecordingSchedule> chosen;
    if (m_chooseSchedule) {
        chosen = m_chooseSchedule(current);
    } else {
        ScheduleDialog dialog(current, m_radio.State(), &m_radio);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.Schedule();
    }
    if (!chosen)
        return;
    try {
        m_radio.RecordingClock()->Set(*chosen);
    } catch (const PlatformError& error) {
        Tell(QString::fromStdString(error.what()), true);
    }
}

void RadioMenu::EditAlarm()
{
    UpdateActions();
    if (!m_alarm->isEnabled())
        return;
    // Same flow as EditSchedule: refresh, take the current setting, let a hook or dialog choose,
    // and apply only a confirmed choice.
    const AlarmSetting current = m_radio.Alarm()->Setting();
    std::optional<AlarmSetting> chosen;
    if (m_chooseAlarm) {
        chosen = m_chooseAlarm(current);
    } else {
        AlarmDialog dialog(current, m_radio.State(), &m_radio);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.Setting();
    }
    if (!chosen)
        return;
    try {
        m_radio.Alarm()->Set(*chosen);
    } catch (const PlatformError& error) {
        Tell(QString::fromStdString(error.what()), true);
    }
}

void RadioMenu::ShowKeys()
{
    Tell(FaceKeysHelp(), false);
}

void RadioMenu::ShowAbout()
{
    // SOLVANE_VERSION must be defined at build time as a string literal, since QStringLiteral
    // needs one.
    Tell(QStringLiteral("Solvane %1\nA skinned FM radio player.\n\nMIT License, Copyright (c) 2026 The Solvane developers.")
             .arg(QStringLiteral(SOLVANE_VERSION)),
         false);
}
