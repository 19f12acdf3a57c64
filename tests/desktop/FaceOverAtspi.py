#!/usr/bin/python3
"""The radio's windows as a screen reader reaches them: over AT-SPI, through
the accessibility bus of the session named by DBUS_SESSION_BUS_ADDRESS.

  FaceOverAtspi.py readout        prints what the readout says
  FaceOverAtspi.py press NAME     presses the button of that name
  FaceOverAtspi.py keys NAME      prints the key binding of that button's press
  FaceOverAtspi.py value NAME     prints "current minimum maximum" of the part
                                  of that name that has a value
  FaceOverAtspi.py items WINDOW   prints the items of the list in the shown
                                  window (frame or dialog) of that name, one a
                                  line
  FaceOverAtspi.py describe NAME  prints the description of the part of that
                                  name that is showing

Exits with 2 when the window or the part is not (yet) on the bus, 3 when the
button has no press action."""
import sys

import pyatspi

TEXT_ROLES = (pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL)
WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)


def find(predicate, root=None):
    if root is not None:
        return pyatspi.findDescendant(root, predicate)
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
            continue
        found = pyatspi.findDescendant(application, predicate)
        if found is not None:
            return found
    return None


def button(name):
    return find(lambda part: part is not None and part.getRole() == pyatspi.ROLE_PUSH_BUTTON and part.name == name)


def press_index(part):
    action = part.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() == "press":
            return action, index
    return action, None


def has_value(part):
    try:
        part.queryValue()
        return True
    except NotImplementedError:
        return False


def main():
    command = sys.argv[1] if len(sys.argv) >= 2 else ""
    if command == "readout" and len(sys.argv) == 2:
        readout = find(lambda part: part is not None and part.getRole() in TEXT_ROLES)
        if readout is None:
            return 2
        print(readout.name)
        return 0
    if command in ("press", "keys") and len(sys.argv) == 3:
        part = button(sys.argv[2])
        if part is None:
            return 2
        action, index = press_index(part)
        if index is None:
            return 3
        if command == "press":
            action.doAction(index)
        else:
            print(action.getKeyBinding(index))
        return 0
    if command == "value" and len(sys.argv) == 3:
        part = find(lambda part: part is not None and part.name == sys.argv[2] and has_value(part))
        if part is None:
            return 2
        value = part.queryValue()
        print("%g %g %g" % (value.currentValue, value.minimumValue, value.maximumValue))
        return 0
    if command == "items" and len(sys.argv) == 3:
        window = find(lambda part: part is not None and part.getRole() in WINDOW_ROLES and part.name == sys.argv[2]
                      and part.getState().contains(pyatspi.STATE_SHOWING))
        listed = window and find(lambda part: part is not None and part.getRole() == pyatspi.ROLE_LIST, window)
        if not listed:
            return 2
        for index in range(listed.childCount):
            print(listed.getChildAtIndex(index).name)
        return 0
    if command == "describe" and len(sys.argv) == 3:
        part = find(lambda part: part is not None and part.name == sys.argv[2]
                    and part.getState().contains(pyatspi.STATE_SHOWING))
        if part is None:
            return 2
        print(part.description)
        return 0
    print(__doc__, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
