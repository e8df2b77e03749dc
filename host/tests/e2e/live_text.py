#!/usr/bin/python3
"""Reads texts of an application through the accessibility bus (AT-SPI), as a screen reader does,
and prints, as JSON, the first few that contain WORDS.

Usage: live_text.py APPLICATION WORDS [TIMEOUT_S]
Searches every application whose name contains APPLICATION (any when empty); exits 1 when no
text with WORDS shows up in time.
"""
import json
import sys
import time

import pyatspi


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return acc.name or ""


def search(acc, words, found, depth=0):
    if depth > 60 or len(found) >= 8:
        return
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(min(count, 800)):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        text = text_of(child)
        if words in text:
            try:
                live = dict(a.split(":", 1) for a in child.getAttributes() if ":" in a).get("live", "")
                parent = child.parent
                live = live or dict(a.split(":", 1) for a in parent.getAttributes() if ":" in a).get("live", "")
            except Exception:
                live = ""
            found.append({"text": text, "role": child.getRoleName(), "live": live})
        search(child, words, found, depth + 1)


def main():
    application, words = sys.argv[1].lower(), sys.argv[2]
    deadline = time.monotonic() + (float(sys.argv[3]) if len(sys.argv) > 3 else 10)
    names = set()
    while time.monotonic() < deadline:
        found = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            names.add(app.name or "")
            if application and application not in (app.name or "").lower():
                continue
            search(app, words, found)
        if found:
            print(json.dumps(found, ensure_ascii=False))
            return 0
        time.sleep(0.3)
    print(json.dumps({"applications": sorted(names)}), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
