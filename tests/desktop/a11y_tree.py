#!/usr/bin/python3
# Prints, as JSON, the accessibility tree of the running application named on
# the command line, as a screen reader sees it over AT-SPI: each object's
# role, name, description, text (for objects with text) and whether it shows.
import json
import sys

import pyatspi


def walk(acc, out, depth):
    text = None
    try:
        text = acc.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    out.append({
        "role": acc.getRoleName(),
        "name": acc.name,
        "description": acc.description,
        "text": text,
        "showing": acc.getState().contains(pyatspi.STATE_SHOWING),
        "depth": depth,
    })
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, out, depth + 1)


def main():
    wanted = sys.argv[1].lower()
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == wanted:
            walk(app, out, 0)
    print(json.dumps(out, ensure_ascii=False))


main()
