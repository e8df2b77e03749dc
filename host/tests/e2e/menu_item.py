#!/usr/bin/python3
"""Finds a menu entry on screen through the accessibility bus (AT-SPI), the way a screen
reader sees it, and prints where it is.

Usage: menu_item.py [--activate] APPLICATION NAME [TIMEOUT_S]
Prints one JSON object: {"x": .., "y": .., "width": .., "height": .., "role": ..} for the first
entry named NAME, shown on screen, in an application whose name contains APPLICATION; exits 1
when none shows up in time. With --activate, performs the entry's own action instead (for
toolkits that report no screen position, as GTK 4 on X11): the entry must have a size, which
an entry of a closed menu has not.
"""
import json
import sys
import time

import pyatspi

MENU_ROLES = {
    pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_LIST_ITEM,
}


def showing(acc):
    try:
        state = acc.getState()
        return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def sized(acc):
    try:
        extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.width > 1 and extents.height > 1
    except Exception:
        return False


def activate(acc, name, depth=0):
    """Depth-first; a toolkit that never says "showing" is searched whole, views excepted."""
    if depth > 40:
        return False
    try:
        count = acc.childCount
    except Exception:
        return False
    for i in range(min(count, 400)):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        try:
            if child.name == name and child.getRole() in MENU_ROLES and sized(child):
                action = child.queryAction()
                if action.nActions > 0 and action.doAction(0):
                    return True
        except Exception:
            pass
        if activate(child, name, depth + 1):
            return True
    return False


def search(acc, name, depth=0):
    """Depth-first through shown nodes only: a file manager's views can hold many items."""
    if depth > 30:
        return None
    try:
        count = acc.childCount
    except Exception:
        return None
    for i in range(min(count, 400)):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None or not showing(child):
            continue
        try:
            if child.name == name and child.getRole() in MENU_ROLES:
                extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if extents.width > 1 and extents.height > 1 and extents.x > -10000:
                    return {"x": extents.x, "y": extents.y, "width": extents.width, "height": extents.height,
                            "role": child.getRoleName()}
        except Exception:
            pass
        found = search(child, name, depth + 1)
        if found:
            return found
    return None


def main():
    args = sys.argv[1:]
    act = args[0] == "--activate"
    if act:
        args = args[1:]
    application, name = args[0].lower(), args[1]
    deadline = time.monotonic() + (float(args[2]) if len(args) > 2 else 10)
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or application not in (app.name or "").lower():
                continue
            if act:
                if activate(app, name):
                    print(json.dumps({"activated": name}))
                    return 0
                continue
            found = search(app, name)
            if found:
                print(json.dumps(found))
                return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
