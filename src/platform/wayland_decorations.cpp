/*
 * Opens a short-lived connection of its own and looks for the decoration manager among the globals
 * the compositor announces.
 */
#include "platform/wayland_decorations.h"

#include <cstring>
#include <wayland-client.h>

namespace {
void OnGlobal(void *AFound, wl_registry *, uint32_t, const char *AInterface, uint32_t)
{
    if (std::strcmp(AInterface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool *>(AFound) = true;
}

void OnGlobalRemoved(void *, wl_registry *, uint32_t) { }

const wl_registry_listener Listener { OnGlobal, OnGlobalRemoved };
} // namespace

bool CompositorDecoratesWindows()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool found = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &Listener, &found);
    // The globals arrive as events: without this wait OnGlobal would not have run, and found would
    // still be false.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found;
}
