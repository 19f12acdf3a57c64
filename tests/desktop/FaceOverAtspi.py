#!/usr/bin/python3
"""The radio face as a screen reader reaches it: over AT-SPI, through the
accessibility bus of the session named by DBUS_SESSION_BUS_ADDRESS.

  FaceOverAtspi.py readout       prints what the readout says
  FaceOverAtspi.py press NAME    presses the button of that name

Exits with 2 when the face or the part is not (yet) on the bus, 3 when the
button has no action."""
import sys

import pyatspi

TEXT_ROLES = (pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL)


def find(predicate):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
            continue
        found = pyatspi.findDescendant(application, predicate)
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "readout":
        readout = find(lambda part: part is not None and part.getRole() in TEXT_ROLES)
        if readout is None:
            return 2
        print(readout.name)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "press":
        button = find(lambda part: part is not None and part.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and part.name == sys.argv[2])
        if button is None:
            return 2
        action = button.queryAction()
        for index in range(action.nActions):
            if action.getName(index).lower() == "press":
                action.doAction(index)
                return 0
        return 3
    print(__doc__, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
