// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/x_workspace.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <glib.h>
#include <unistd.h>

#include <vector>

#include "kavrin/linux/atspi_accessibility.h"
#include "kavrin/linux/desktop_entries.h"
#include "kavrin/platform/identity.h"

namespace kavrin::linux_desktop {

std::string ownApplicationIdentifier() {
  return std::string(platform::kReverseDNSPrefix) + ".Kavrin";
}

XWorkspace::XWorkspace(std::shared_ptr<XDisplay> display, AtspiAccessibility* accessibility)
    : display_(std::move(display)), accessibility_(accessibility) {}

namespace {

// Reads up to `length` 32-bit units of a window property and hands the data to `take`
// with its format and item count; the X reply is freed afterwards.
template <typename T, typename Take>
std::optional<T> readProperty(Display* display, Window window, const char* name, long length,
                              Take take) {
  Atom atom = XInternAtom(display, name, True);
  if (atom == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atom, 0, length, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<T> result;
  if (data) result = take(data, format, count);
  if (data) XFree(data);
  return result;
}

std::optional<unsigned long> windowProperty(Display* display, Window window, const char* name) {
  return readProperty<unsigned long>(
      display, window, name, 1,
      [](unsigned char* data, int format, unsigned long count) -> std::optional<unsigned long> {
        if (count == 1 && format == 32) return *reinterpret_cast<unsigned long*>(data);
        return std::nullopt;
      });
}

std::optional<std::string> stringProperty(Display* display, Window window, const char* name) {
  return readProperty<std::string>(
      display, window, name, 1024,
      [](unsigned char* data, int format, unsigned long count) -> std::optional<std::string> {
        if (format == 8 && count > 0) return std::string(reinterpret_cast<char*>(data), count);
        return std::nullopt;
      });
}

Window topLevelOf(Display* display, Window window, Window root) {
  // Up to the child of the root window: without a window manager that is the client.
  for (int depth = 0; depth < 64 && window && window != root; ++depth) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
  return 0;
}

// A window manager reparents clients into frames: the client is the descendant that
// carries WM_STATE (or, failing that, the window itself).
Window clientOf(Display* display, Window window) {
  Atom wmState = XInternAtom(display, "WM_STATE", True);
  if (wmState == None) return window;
  std::vector<Window> queue{window};
  for (std::size_t i = 0; i < queue.size() && i < 256; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, queue[i], wmState, 0, 0, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success) {
      if (data) XFree(data);
      if (type != None) return queue[i];
    }
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, queue[i], &rootReturn, &parent, &children, &n)) {
      for (unsigned int c = 0; c < n; ++c) queue.push_back(children[c]);
      if (children) XFree(children);
    }
  }
  return window;
}

// Whether a window manager that keeps _NET_ACTIVE_WINDOW runs now: its check window
// exists and names itself. One that ended leaves its properties on the root window, and
// the window they name may by then belong to another client.
bool windowManagerRunning(Display* display, Window root) {
  auto check = windowProperty(display, root, "_NET_SUPPORTING_WM_CHECK");
  if (!check || !*check) return false;
  std::optional<unsigned long> self;
  int error = withXErrorsCaught(display, [&] {
    self = windowProperty(display, static_cast<Window>(*check), "_NET_SUPPORTING_WM_CHECK");
  });
  return error == 0 && self == check;
}

// Where the keyboard is: the client window in front, the top-level window holding the
// input focus (without a window manager) and the window manager's check window.
struct Front {
  Window client = 0;
  Window focusTop = 0;
  Window check = 0;
};

Front findFront(Display* display, Window root) {
  Front front;
  if (windowManagerRunning(display, root)) {
    front.check =
        static_cast<Window>(windowProperty(display, root, "_NET_SUPPORTING_WM_CHECK").value_or(0));
    if (auto active = windowProperty(display, root, "_NET_ACTIVE_WINDOW"); active && *active) {
      front.client = *active;
      return front;
    }
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return front;
  Window top = topLevelOf(display, focus, root);
  if (!top) return front;
  front.focusTop = top;
  front.client = clientOf(display, top);
  return front;
}

}  // namespace

unsigned long XWorkspace::activeWindow() {
  return findFront(display_->get(), display_->root()).client;
}

std::optional<platform::RunningApplication> XWorkspace::frontmostApplication() {
  noteQueuedEvents();
  if (frontKnown_) return front_;
  if (!held_) return readFrontmost();
  // Bounded all the same, in case a key is held for long.
  constexpr double kValidSeconds = 0.05;
  double now = static_cast<double>(g_get_monotonic_time()) / 1e6;
  if (cachedAt_ >= 0 && now - cachedAt_ <= kValidSeconds) return cached_;
  cached_ = readFrontmost();
  cachedAt_ = now;
  return cached_;
}

void XWorkspace::noteXEvent(const XEvent& event) {
  if (!frontKnown_ || event.xany.serial < frontSerial_) return;
  const Window window = event.xany.window;
  switch (event.type) {
    case PropertyNotify:
      if (window == display_->root() &&
          (event.xproperty.atom == activeAtom_ || event.xproperty.atom == checkAtom_)) {
        frontKnown_ = false;
      }
      break;
    case DestroyNotify:
    case UnmapNotify:
    case ReparentNotify:
      if (window == watchedClient_ || window == watchedFocus_ || window == watchedCheck_)
        frontKnown_ = false;
      break;
    case FocusIn:
    case FocusOut:
      // A keyboard grab (each held key) moves nothing, nor does the focus moving within
      // the window.
      if (window == watchedFocus_ && event.xfocus.mode != NotifyGrab &&
          event.xfocus.mode != NotifyUngrab && event.xfocus.detail != NotifyInferior) {
        frontKnown_ = false;
      }
      break;
    default:
      break;
  }
}

void XWorkspace::noteQueuedEvents() {
  if (!frontKnown_) return;
  XEvent event;
  XCheckIfEvent(
      display_->get(), &event,
      [](Display*, XEvent* queued, XPointer self) -> Bool {
        reinterpret_cast<XWorkspace*>(self)->noteXEvent(*queued);
        return False;
      },
      reinterpret_cast<XPointer>(this));
}

void XWorkspace::unwatch() {
  Display* display = display_->get();
  // Any of them may be gone already.
  withXErrorsCaught(display, [&] {
    for (Window window : {watchedClient_, watchedFocus_, watchedCheck_}) {
      if (window && window != display_->root()) XSelectInput(display, window, NoEventMask);
    }
  });
  watchedClient_ = watchedFocus_ = watchedCheck_ = 0;
}

bool XWorkspace::watch(unsigned long client, unsigned long focusTop, bool windowManager) {
  Display* display = display_->get();
  Window root = display_->root();
  if (!activeAtom_) {
    activeAtom_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    checkAtom_ = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  }
  if (client != watchedClient_ || focusTop != watchedFocus_) unwatch();
  if (client == root || focusTop == root) return false;
  bool kept = true;
  int error = withXErrorsCaught(display, [&] {
    Front again;
    if (windowManager) {
      Window check = static_cast<Window>(
          windowProperty(display, root, "_NET_SUPPORTING_WM_CHECK").value_or(0));
      if (check && check != root) XSelectInput(display, check, StructureNotifyMask);
      watchedCheck_ = check;
    }
    XSelectInput(display, client, StructureNotifyMask);
    watchedClient_ = client;
    if (focusTop) {
      XSelectInput(display, focusTop, StructureNotifyMask | FocusChangeMask);
      watchedFocus_ = focusTop;
    }
    // Asked again now that its changes are watched: a change in between is not missed.
    again = findFront(display, root);
    kept = again.client == client && again.focusTop == focusTop;
  });
  return error == 0 && kept;
}

std::optional<platform::RunningApplication> XWorkspace::readFrontmost() {
  Display* display = display_->get();
  std::optional<platform::RunningApplication> result;
  // Events the server sent before this request are in the answer read below.
  const unsigned long serial = NextRequest(display);
  Front front;
  int error = withXErrorsCaught(display, [&] {
    front = findFront(display, display_->root());
    Window window = front.client;
    if (!window) return;
    // A window's process and class never change: only a new window is read in full. The
    // server hands a departed client's window identifiers to the next client, so an
    // application started after another one ended often has the very same window: the
    // process tells them apart.
    auto pid = windowProperty(display, window, "_NET_WM_PID");
    if (window == lastWindow_ && lastApplication_ &&
        lastApplication_->processIdentifier == static_cast<platform::ProcessID>(pid.value_or(0))) {
      result = lastApplication_;
      return;
    }
    platform::RunningApplication app;
    if (pid) app.processIdentifier = static_cast<platform::ProcessID>(*pid);
    if (auto id = stringProperty(display, window, "_GTK_APPLICATION_ID")) {
      app.applicationId = *id;
    } else if (auto desktop = stringProperty(display, window, "_KDE_NET_WM_DESKTOP_FILE")) {
      app.applicationId = *desktop;
    } else {
      XClassHint hint{};
      if (XGetClassHint(display, window, &hint)) {
        std::string wmClass = hint.res_class ? hint.res_class : "";
        std::string instance = hint.res_name ? hint.res_name : "";
        // The desktop-file id the window class stands for, as the application chooser
        // offers it; the bare class where no installed entry claims the window.
        auto id = DesktopEntryIndex::shared().idForWindowClass(wmClass, instance);
        if (id) {
          app.applicationId = *id;
        } else if (!wmClass.empty()) {
          app.applicationId = wmClass;
        }
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
      }
    }
    if (app.processIdentifier == getpid()) app.applicationId = ownApplicationIdentifier();
    result = app;
    lastWindow_ = window;
    lastApplication_ = app;
  });
  if (error) {
    lastWindow_ = 0;
    lastApplication_.reset();
    frontKnown_ = false;
    return std::nullopt;  // the window went away while we looked
  }
  // Kept until an event says the front moved; nothing in front is asked again each time.
  frontKnown_ = result && watch(front.client, front.focusTop, front.check != 0);
  frontSerial_ = serial;
  front_ = result;
  return result;
}

std::optional<std::string> XWorkspace::ownApplicationId() {
  return ownApplicationIdentifier();
}

bool XWorkspace::secureInputActive() {
  // A password field anywhere with the keyboard: the focused element is one, and it
  // belongs to the application in front (a stale focus elsewhere does not count).
  if (!accessibility_ || !accessibility_->focusIsSecure()) return false;
  auto focusPid = accessibility_->focusedProcess();
  auto front = frontmostApplication();
  if (!front || !focusPid || front->processIdentifier == 0) return true;
  return front->processIdentifier == *focusPid;
}

}  // namespace kavrin::linux_desktop
