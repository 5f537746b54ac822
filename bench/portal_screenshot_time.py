# The screenshot portal's own time: from the Screenshot call (interactive=false) to its Response.
#   python3 portal_screenshot_time.py ROUNDS    prints one line per round, in ms
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
sender = bus.get_unique_name()[1:].replace(".", "_")
loop = GLib.MainLoop()

for round_ in range(int(sys.argv[1])):
    token = "bench%d" % round_
    path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender, token)
    answer = {}

    def on_response(_bus, _sender, _path, _iface, _signal, params, answer=answer):
        answer["code"] = params.unpack()[0]
        answer["end"] = time.monotonic()
        loop.quit()

    sub = bus.signal_subscribe(None, "org.freedesktop.portal.Request", "Response", path, None,
                               Gio.DBusSignalFlags.NONE, on_response)
    start = time.monotonic()
    bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "org.freedesktop.portal.Screenshot", "Screenshot",
                  GLib.Variant("(sa{sv})", ("", {"interactive": GLib.Variant("b", False),
                                                 "handle_token": GLib.Variant("s", token)})),
                  None, Gio.DBusCallFlags.NONE, 10000, None)
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    bus.signal_unsubscribe(sub)
    if answer.get("code") != 0:
        sys.exit("the portal answered %s" % answer.get("code"))
    print("%.1f" % ((answer["end"] - start) * 1000))
