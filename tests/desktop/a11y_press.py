#!/usr/bin/python3
# Presses a push button of a running application the way a screen reader or
# a switch device does, through its AT-SPI action: the application's name and
# the button's name on the command line. Exits 1 when there is no such button.
import sys

import pyatspi


def find(acc, name):
    if acc.getRoleName() == "push button" and acc.name == name:
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    app_name, button_name = sys.argv[1].lower(), sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == app_name:
            button = find(app, button_name)
            if button is not None:
                button.queryAction().doAction(0)
                return 0
    return 1


sys.exit(main())
