// A virtual pointer on a wlroots compositor, held open for as long as its input is:
//   qm_wl_pointer WIDTH HEIGHT   (the layout's extent, in logical pixels)
// then lines "move X Y", "down", "up", "extent WIDTH HEIGHT" (the layout grew) on stdin; each line is
// answered "ok" once the compositor has it.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct zwlr_virtual_pointer_manager_v1 *manager;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global, global_remove };

// Milliseconds for the event timestamps, from a clock that never jumps back: 12 s and 345678901 ns
// give 12345. The cast lets the value wrap after about 49 days.
static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "the compositor has no virtual pointers\n");
        return 1;
    }
    // The null seat leaves the choice of seat to the compositor.
    struct zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    wl_display_roundtrip(display);
    // Printed only after the roundtrip, so whoever waits for it can send commands at once. The
    // flush matters because stdout is fully buffered when it is a pipe.
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        unsigned x, y;
        // Sends nothing to the compositor; the new extent takes effect with the next move.
        if (sscanf(line, "extent %u %u", &x, &y) == 2) {
            width = x;
            height = y;
            printf("ok\n");
            fflush(stdout);
            continue;
        }
        // The position is sent as a share of the extent: "move 960 540" is the centre of 1920 ×
        // 1080, but only a quarter of the way across once the extent is 3840 × 1080.
        if (sscanf(line, "move %u %u", &x, &y) == 2)
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
        else if (strncmp(line, "down", 4) == 0)
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        else if (strncmp(line, "up", 2) == 0)
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        else {
            // No "ok" follows, only this message on stderr, which needs no newline because line
            // normally still holds its own.
            fprintf(stderr, "unknown command: %s", line);
            continue;
        }
        // The frame closes the group of events, and the roundtrip makes sure the compositor has
        // handled it before "ok" is printed.
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    // Reached at end of input; the roundtrip delivers the destroy request before the connection
    // closes.
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
