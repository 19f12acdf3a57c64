/*
 * Turns key presses that reach the radio window into the face's commands. The filter looks each
 * key up in the shared key map, drops held repeats of commands that must not repeat, and hands the
 * rest to the window's own handlers, its menu, its timers or the focus walk. Activating the window
 * announces the control the walk has reached. Keys the map knows are consumed; any other key goes
 * on to the window.
 */
#include "FaceKeyboard.h"

#include "face/Radio.h"
#include "FaceAccessible.h"
#include "FaceKeys.h"
#include "findall/FindAllStations.h"
#include "RadioMenu.h"
#include "skin/SkinImage.h"
#include "timers/RadioRecording.h"
#include "timers/SleepTimer.h"

#include <QKeyEvent>

FaceKeyboard::FaceKeyboard(TfrmRadio& radio) : QObject(&radio), m_radio(radio)
{
    // The filter is parented to the window, so it lives exactly as long as the window whose events
    // it watches.
    m_radio.installEventFilter(this);
}

bool FaceKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_radio)
        return false;
    // The control the walk has reached has the focus whenever the window has.
    if (event->type() == QEvent::WindowActivate) {
        AnnounceFaceFocus(m_radio);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const FaceKey command = FaceKeyFor(key->key(), key->modifiers());
    if (command.action == FaceKeyAction::None)
        return false;
    // A repeat of a non-repeating command is swallowed rather than passed on, so it neither runs
    // the command a second time nor reaches the window's widgets.
    if (key->isAutoRepeat() && !command.repeats)
        return true;

    switch (command.action) {
    case FaceKeyAction::Control:
        m_radio.ControlCommand(command.target);
        break;
    // The volume buttons take no clicks while they are disabled (radio off).
    case FaceKeyAction::VolumeUp:
        if (m_radio.imgPlus->isEnabled())
            m_radio.imgPlusClick();
        break;
    case FaceKeyAction::VolumeDown:
        if (m_radio.imgMin->isEnabled())
            m_radio.imgMinClick();
        break;
    case FaceKeyAction::Row:
        m_radio.RowCommand(command.target);
        break;
    case FaceKeyAction::Help:
        if (UserMessages* messages = m_radio.Services().Messages)
            messages->Show({FaceKeysHelp(), QString::fromLatin1(ApplicationTitle), MessageIcon::Information});
        break;
    case FaceKeyAction::Menu:
        m_radio.Menu()->PopupFromKeyboard();
        break;
    case FaceKeyAction::SleepTimer:
        m_radio.Sleep()->SetNext();
        break;
    case FaceKeyAction::Alarm:
        m_radio.Menu()->EditAlarm();
        break;
    case FaceKeyAction::FindAll:
        m_radio.FindAll()->Start();
        break;
    case FaceKeyAction::Record:
        m_radio.Recording()->Toggle();
        break;
    case FaceKeyAction::FocusNext:
    case FaceKeyAction::FocusPrevious: {
        const int count = FaceFocusCount();
        int& focus = m_radio.State().FaceFocus;
        // Adding count - 1 steps back without going negative: with 5 controls, FocusPrevious from
        // 0 gives (0 + 4) % 5 = 4, and FocusNext from 4 gives 0.
        focus = (focus + (command.action == FaceKeyAction::FocusNext ? 1 : count - 1)) % count;
        AnnounceFaceFocus(m_radio);
        break;
    }
    case FaceKeyAction::PressFocus:
        PressFaceFocus(m_radio);
        break;
    case FaceKeyAction::None:
        break;
    }
    // Every mapped key is consumed, even a volume key while its button is disabled, so it never
    // falls through to other handling.
    return true;
}
