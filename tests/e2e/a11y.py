"""Reads and drives a running program's windows by their texts, over the accessibility bus.

    a11y.py PID alert [--press CAPTION] [--buttons]
                                          waits for a showing message box of process PID; prints its
                                          title, then its text (--buttons: then its buttons' captions,
                                          one a line, after a line "--"); optionally presses one of its
                                          buttons
    a11y.py PID press CAPTION [--in TITLE]
                                          presses a showing push button with that caption (in the
                                          showing window titled TITLE)
    a11y.py PID showing ROLE NAME         waits until a showing object of that role ("push button",
                                          "label", ...) and accessible name exists
    a11y.py PID extents ROLE NAME         like showing, then prints the object's place on the screen:
                                          "X Y WIDTH HEIGHT"
    a11y.py PID layout ROLE...            waits for a showing window, then prints every showing object of
                                          these roles: "ROLE<tab>NAME<tab>X Y WIDTH HEIGHT"
    a11y.py PID checkbox CAPTION [--toggle]
                                          waits for a showing check box; prints "checked" or
                                          "unchecked" (its state before the toggle); optionally
                                          toggles it

A CAPTION matches a button's name also without its mnemonic: "いいえ" presses "いいえ(N)".

Each waits up to --timeout seconds (default 10) and exits 1 when nothing turned up. Run it with
/usr/bin/python3 (pyatspi is Debian's python3-pyatspi); the program must run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
"""

import argparse
import re
import sys
import time

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application may leave the bus while we look
            continue
    return None


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def walk(obj):
    yield obj
    for child in obj:
        if child is not None:
            yield from walk(child)


def find(pid, predicate):
    app = application(pid)
    if app is None:
        return None
    for obj in walk(app):
        try:
            if predicate(obj):
                return obj
        except Exception:
            continue
    return None


def wait_for(pid, predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        obj = find(pid, predicate)
        if obj is not None:
            return obj
        if time.monotonic() > deadline:
            sys.exit("no %s in process %d after %ss" % (what, pid, timeout))
        time.sleep(0.2)


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "Press"):
            action.doAction(i)
            return
    action.doAction(0)


def without_mnemonic(name):
    # Translated captions carry their access key in parentheses, "いいえ(&N)", read as "いいえ(N)".
    return re.sub(r"\([A-Za-z0-9]\)$", "", name)


def button_named(caption):
    return lambda o: (o.getRole() == pyatspi.ROLE_PUSH_BUTTON and caption in (o.name, without_mnemonic(o.name))
                      and showing(o))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    parser.add_argument("--timeout", type=float, default=10)
    sub = parser.add_subparsers(dest="command", required=True)
    alert = sub.add_parser("alert")
    alert.add_argument("--press")
    alert.add_argument("--buttons", action="store_true")
    press_parser = sub.add_parser("press")
    press_parser.add_argument("caption")
    press_parser.add_argument("--in", dest="window")
    checkbox = sub.add_parser("checkbox")
    checkbox.add_argument("caption")
    checkbox.add_argument("--toggle", action="store_true")
    for command in ("showing", "extents"):
        show = sub.add_parser(command)
        show.add_argument("role")
        show.add_argument("name")
    sub.add_parser("layout").add_argument("roles", nargs="+")
    args = parser.parse_args()

    if args.command == "alert":
        # A message box over a window that is itself a dialog (the capture window) is the one meant.
        box = wait_for(args.pid, lambda o: o.getRole() == pyatspi.ROLE_ALERT and showing(o), args.timeout,
                       "message box")
        labels = [o.name for o in walk(box) if o.getRole() == pyatspi.ROLE_LABEL and o.name]
        sys.stdout.write(box.name + "\n" + "\n".join(labels) + "\n")
        if args.buttons:
            buttons = [o.name for o in walk(box) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
            sys.stdout.write("--\n" + "\n".join(buttons) + "\n")
        sys.stdout.flush()
        if args.press:
            button = next((o for o in walk(box) if button_named(args.press)(o)), None)
            if button is None:
                sys.exit("the message box has no button %s" % args.press)
            press(button)
    elif args.command == "checkbox":
        box = wait_for(args.pid, lambda o: o.getRole() == pyatspi.ROLE_CHECK_BOX and o.name == args.caption
                       and showing(o), args.timeout, "check box " + args.caption)
        print("checked" if box.getState().contains(pyatspi.STATE_CHECKED) else "unchecked")
        sys.stdout.flush()
        if args.toggle:
            press(box)
    elif args.command == "press":
        named = button_named(args.caption)
        if args.window:
            # Another window may show a button of the same caption.
            window = wait_for(args.pid, lambda o: o.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)
                              and o.name == args.window and showing(o), args.timeout, "window " + args.window)
            button = next((o for o in walk(window) if named(o)), None)
            if button is None:
                sys.exit("the window %s has no button %s" % (args.window, args.caption))
            press(button)
        else:
            press(wait_for(args.pid, named, args.timeout, "button " + args.caption))
    elif args.command == "layout":
        wait_for(args.pid, lambda o: o.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG) and showing(o),
                 args.timeout, "window")
        for obj in walk(application(args.pid)):
            try:
                if obj.getRoleName() in args.roles and showing(obj):
                    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print("%s\t%s\t%d %d %d %d" % (obj.getRoleName(), obj.name, box.x, box.y, box.width, box.height))
            except Exception:  # an object may go while we walk
                continue
    else:
        obj = wait_for(args.pid, lambda o: o.getRoleName() == args.role and o.name == args.name and showing(o),
                       args.timeout, "%s %s" % (args.role, args.name))
        if args.command == "extents":
            box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(box.x, box.y, box.width, box.height)


if __name__ == "__main__":
    main()
