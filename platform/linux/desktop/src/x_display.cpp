// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace kavrin::linux_desktop {

// Opens the X connection that the desktop classes share, checks that the server has the keyboard,
// input and test extensions, and offers a way to run requests while catching their errors. open()
// returns a usable connection or null with a reason. withXErrorsCaught swaps the process-wide
// error handler for the length of one body and returns the first error code, or 0.
std::shared_ptr<XDisplay> XDisplay::open(std::string* error) {
  auto fail = [&](const char* why) -> std::shared_ptr<XDisplay> {
    if (error) *error = why;
    return nullptr;
  };
  int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0, event = 0, xkbError = 0;
  Display* display = XkbOpenDisplay(nullptr, &event, &xkbError, &major, &minor, &reason);
  if (!display) {
    return fail(reason == XkbOD_NonXkbServer || reason == XkbOD_BadServerVersion
                    ? "the X server has no usable keyboard extension"
                    : "cannot open the X display");
  }
  // From here the object owns the connection, so each later failure closes it through the
  // destructor.
  std::shared_ptr<XDisplay> result(new XDisplay);
  result->display_ = display;
  result->root_ = DefaultRootWindow(display);
  result->xkbEventBase_ = event;

  int xiEvent = 0, xiError = 0;
  if (!XQueryExtension(display, "XInputExtension", &result->xiOpcode_, &xiEvent, &xiError)) {
    return fail("the X server has no input extension");
  }
  int xiMajor = 2, xiMinor = 2;
  if (XIQueryVersion(display, &xiMajor, &xiMinor) != Success) {
    return fail("the X server's input extension is older than 2.2");
  }
  int testEvent = 0, testError = 0, testMajor = 0, testMinor = 0;
  if (!XTestQueryExtension(display, &testEvent, &testError, &testMajor, &testMinor)) {
    return fail("the X server has no test extension");
  }
  return result;
}

XDisplay::~XDisplay() {
  if (display_) XCloseDisplay(display_);
}

int XDisplay::fd() const {
  return ConnectionNumber(display_);
}

namespace {
int gCaughtError = 0;
int catchError(Display*, XErrorEvent* event) {
  // Keeps the first error, since later ones are often its results. Returning lets the program go
  // on, where Xlib's default handler would exit.
  if (gCaughtError == 0) gCaughtError = event->error_code;
  return 0;
}
}  // namespace

int withXErrorsCaught(Display* display, const std::function<void()>& body) {
  // Nests: the requests made before this call answer their errors to the caller's
  // catch (the sync below delivers them there), this body's to this one.
  XSync(display, False);
  int outer = gCaughtError;
  gCaughtError = 0;
  auto previous = XSetErrorHandler(catchError);
  body();
  // Errors arrive asynchronously; this waits for the body's errors while catchError is still
  // installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  int caught = gCaughtError;
  gCaughtError = outer;
  return caught;
}

}  // namespace kavrin::linux_desktop
