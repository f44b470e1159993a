/* kavrin-fake-input: presses keys on a KWin Wayland session through KWin's fake-input
 * protocol, for the live tests. KWin offers the protocol only to a program a desktop
 * entry names with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input.
 *
 * Prints "ready" once the protocol is bound (or the reason it is not, and exits 1),
 * then reads one evdev key code a line from standard input and presses and releases
 * it; ends at the end of input. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* fake_input = NULL;

static void global_added(void* data, struct wl_registry* registry, uint32_t name,
                         const char* interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
  }
}

static void global_removed(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    printf("no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!fake_input) {
    printf("the compositor offers no org_kde_kwin_fake_input version 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake_input, "Kavrin tests", "typing into test fields");
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    unsigned code = (unsigned)strtoul(line, NULL, 10);
    org_kde_kwin_fake_input_keyboard_key(fake_input, code, 1);
    wl_display_roundtrip(display);
    org_kde_kwin_fake_input_keyboard_key(fake_input, code, 0);
    wl_display_roundtrip(display);
  }
  org_kde_kwin_fake_input_destroy(fake_input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
