// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-type: types text on the X display with XTest key codes, as a person would on
// a US keyboard, whatever layout is active: "ghbdtn" with the Russian layout active
// types "привет". The demo and manual checks use it; xdotool's own typing switches
// layouts by itself, which is exactly what must not happen here.
//
//   kavrin-type [--delay MS] TEXT...    ASCII text; " " is Space, "\n" is Return
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "kavrin/linux/us_keys.h"

namespace {

std::map<char, std::pair<unsigned, bool>> usKeys() {
  auto m = kavrin::linux_desktop::usKeyCodes();
  m['\n'] = {36, false};
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int delay = 40;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--delay") == 0) {
    delay = std::atoi(argv[2]);
    first = 3;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "kavrin-type: cannot open the X display\n");
    return 1;
  }
  auto keys = usKeys();
  for (int a = first; a < argc; ++a) {
    for (const char* p = argv[a]; *p; ++p) {
      auto it = keys.find(*p);
      if (it == keys.end()) {
        std::fprintf(stderr, "kavrin-type: no key for character %d\n", *p);
        continue;
      }
      auto [code, shift] = it->second;
      if (shift) XTestFakeKeyEvent(display, 50, True, CurrentTime);
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
      if (shift) XTestFakeKeyEvent(display, 50, False, CurrentTime);
      XFlush(display);
      if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
