// Keys typed through KWin's fake-input protocol (KWin has no virtual keyboard):
//   qm_kwin_keys CODE...   presses the Linux key codes in order, then releases them in reverse
// (29 42 88 is Ctrl+Shift+F12).
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

// Stays null until global() binds it, and main() takes a null here as the compositor lacking the
// protocol.
static struct org_kde_kwin_fake_input *input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

// Does nothing, but must exist: libwayland aborts when an event arrives for which the listener
// holds a null handler.
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global, global_remove };

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s CODE...\n", argv[0]);
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // The globals are announced during this roundtrip, so input can only be tested after it.
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "the compositor has no fake input (version 4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "qm_kwin_keys", "end-to-end test");
    // Each key gets its own roundtrip, so the compositor has handled one before the next is sent.
    // For 29 42 88, both modifiers are already down when 88 is pressed.
    for (int i = 1; i < argc; ++i) {
        org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)atoi(argv[i]), WL_KEYBOARD_KEY_STATE_PRESSED);
        wl_display_roundtrip(display);
    }
    // With three codes argc is 4, so i runs 3, 2, 1 and the modifiers outlast the key they modify.
    for (int i = argc - 1; i >= 1; --i) {
        org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)atoi(argv[i]), WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_roundtrip(display);
    }
    wl_display_disconnect(display);
    return 0;
}
