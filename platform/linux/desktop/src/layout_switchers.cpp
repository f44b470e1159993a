// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/layout_switchers.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kavrin::linux_desktop {
namespace {

// A switch happens while a boundary key is held: the desktop must answer well inside
// the time a held key may take, or the layout is left as it was.
constexpr int kCallTimeoutMs = 250;

// The static is filled on the first call only, and a failed attempt is kept as well: without a
// session bus at that moment, later calls get null again and do not retry.
GDBusConnection* sessionBus() {
  // The process's one session connection (shared with GIO's other users); none without
  // a session bus.
  static GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  return bus;
}

// The reply of a method call, or none when it failed (no such name, object or method,
// no answer in time).
GVariant* call(const char* destination, const char* path, const char* interface, const char* method,
               GVariant* parameters, const char* replyType) {
  // Blocks the calling thread for up to kCallTimeoutMs. The no-auto-start flag keeps a query from
  // launching a desktop service that is not running, and a reply whose type differs from replyType
  // counts as a failure. The caller owns the returned reply and must unref it.
  GDBusConnection* bus = sessionBus();
  if (!bus) {
    // g_variant_new hands out a floating reference, which the D-Bus call below would consume. With
    // no call to make, it is sunk and dropped here so the parameters do not leak.
    if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
    return nullptr;
  }
  return g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters,
                                     replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                     G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                                     nullptr);
}

// Asks the bus daemon itself, so the answer does not wait on the program that owns the name. A
// failed call counts as "no owner".
bool nameHasOwner(const char* name) {
  GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", g_variant_new("(s)", name), "(b)");
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

constexpr const char* kShellName = "org.gnome.Shell";

// The Shell extension's current source, none when the extension does not answer.
std::optional<std::string> extensionCurrent() {
  GVariant* reply =
      call(kShellName, kGnomeExtensionPath, kGnomeExtensionInterface, "Current", nullptr, "(s)");
  if (!reply) return std::nullopt;
  const gchar* source = nullptr;
  // "&s" lends a pointer into the reply, so the text is copied into result before the reply is
  // released.
  g_variant_get(reply, "(&s)", &source);
  std::string result = source ? source : "";
  g_variant_unref(reply);
  return result;
}

// g_settings_new aborts the process when the schema is not installed, as on a desktop without
// GNOME, so the schema is looked up first and null is returned instead. The caller owns the
// returned object and must unref it.
GSettings* settingsIfInstalled(const char* schemaId) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
  if (!schema) return nullptr;
  // Only the presence of the schema matters here; g_settings_new finds it again by its id.
  g_settings_schema_unref(schema);
  return g_settings_new(schemaId);
}

// Presses an accelerator through XTest, modifiers first, and releases it.
bool pressAccelerator(Display* display, const Accelerator& accelerator) {
  // Every keysym is turned into a keycode before the first event is sent, so a key missing from
  // the keyboard returns false without leaving a modifier pressed.
  std::vector<KeyCode> modifiers;
  for (unsigned long keysym : accelerator.modifiers) {
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return false;
    modifiers.push_back(code);
  }
  KeyCode key = XKeysymToKeycode(display, accelerator.key);
  if (key == 0) return false;
  for (KeyCode code : modifiers) XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  // Released in the reverse order of pressing, after the key itself, so the modifiers are down for
  // the whole press of the key.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    XTestFakeKeyEvent(display, *it, False, CurrentTime);
  }
  // Xlib buffers requests; without the flush the events could stay in this process until a later
  // request.
  XFlush(display);
  return true;
}

// GNOME Shell: through Kavrin's extension when it answers, else the user's
// switch-input-source shortcut (the Shell switches in most-recently-used order, so with
// two sources one press always reaches the other).
class GnomeShellSwitcher final : public LayoutSwitcher {
 public:
  // Makes a blocking call to the extension, so that kind() has an answer before the first switch.
  // After that, select() and current() update extension_ from each reply.
  explicit GnomeShellSwitcher(std::shared_ptr<XDisplay> display)
      : display_(std::move(display)), extension_(extensionCurrent().has_value()) {}

  LayoutSwitchKind kind() const override {
    return extension_ ? LayoutSwitchKind::gnomeExtension : LayoutSwitchKind::gnomeShortcut;
  }

  // The shortcut is used only when the extension gives no reply at all. An extension that replies
  // but refuses the source makes this return false, and no key is sent.
  bool select(const XkbLayout& layout, const std::vector<XkbLayout>& all) override {
    const std::string name = gnomeSourceName(layout);
    GVariant* reply = call(kShellName, kGnomeExtensionPath, kGnomeExtensionInterface, "Activate",
                           g_variant_new("(s)", name.c_str()), "(b)");
    // The extension may come or go while the Shell runs, so kind() follows the latest call and not
    // the state at construction.
    extension_ = reply != nullptr;
    if (reply) {
      gboolean activated = FALSE;
      g_variant_get(reply, "(b)", &activated);
      g_variant_unref(reply);
      // Confirmed by reading the Shell's current source back.
      return activated && extensionCurrent() == name;
    }
    return pressShortcut(layout, all);
  }

  // None has two causes: the extension did not answer, or its source matches no layout in the
  // list, as with an input method's source.
  std::optional<int> current(const std::vector<XkbLayout>& all) override {
    auto source = extensionCurrent();
    extension_ = source.has_value();
    if (!source) return std::nullopt;  // the Shell keeps the XKB group in step with it
    return groupOfGnomeSource(*source, all);
  }

 private:
  // Both parameters are ignored, because the shortcut moves to the Shell's next source and cannot
  // name a target. True means that the press has been scheduled, not that the layout has changed.
  bool pressShortcut(const XkbLayout&, const std::vector<XkbLayout>&) {
    std::optional<Accelerator> accelerator;
    if (GSettings* settings = settingsIfInstalled("org.gnome.desktop.wm.keybindings")) {
      gchar** bindings = g_settings_get_strv(settings, "switch-input-source");
      // The setting holds a list of bindings; the first one that parseAccelerator understands is
      // used, and an empty list leaves accelerator unset.
      for (gchar** it = bindings; it && *it && !accelerator; ++it)
        accelerator = parseAccelerator(*it);
      g_strfreev(bindings);
      g_object_unref(settings);
    }
    if (!accelerator) return false;
    // The boundary key that ended the word is held now, and while it is down its grab
    // takes every key, the shortcut included: it is pressed once the key is up. The
    // switch cannot be seen from here before then, so sent is all that can be said.
    auto pending = new PendingShortcut{display_, *accelerator, 0};
    // The timer callback owns pending and deletes it. Its shared pointer keeps the X connection
    // open even if this switcher is destroyed before the key comes up.
    g_timeout_add(kShortcutPollMs, &GnomeShellSwitcher::pressWhenReleased, pending);
    return true;
  }

  static constexpr guint kShortcutPollMs = 5;
  static constexpr int kShortcutPolls = 400;  // two seconds of a held key at most

  struct PendingShortcut {
    std::shared_ptr<XDisplay> display;
    Accelerator accelerator;
    int polls;
  };

  // Runs on the main loop every kShortcutPollMs until the boundary keys are up or the polls run
  // out. Returning G_SOURCE_CONTINUE keeps both the timer and pending alive; the other way out
  // ends both.
  static gboolean pressWhenReleased(gpointer data) {
    auto* pending = static_cast<PendingShortcut*>(data);
    Display* display = pending->display->get();
    char keys[32] = {};
    // Fills 32 bytes with one bit per keycode. Keycode 65, for example, is bit 1 of byte 8, since
    // 65 / 8 is 8 and 65 % 8 is 1.
    XQueryKeymap(display, keys);
    bool held = false;
    for (KeySym boundary : {XK_space, XK_Return, XK_KP_Enter}) {
      const KeyCode code = XKeysymToKeycode(display, boundary);
      held = held || (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0);
    }
    // The counter grows only while a key is held. On the 400th such poll this test fails with held
    // still true, so the shortcut is dropped without being pressed.
    if (held && ++pending->polls < kShortcutPolls) return G_SOURCE_CONTINUE;
    if (!held) pressAccelerator(display, pending->accelerator);
    // Must go together with G_SOURCE_REMOVE: another tick after the delete would read freed
    // memory.
    delete pending;
    return G_SOURCE_REMOVE;
  }

  std::shared_ptr<XDisplay> display_;
  bool extension_ = false;
};

// KDE: kded's keyboard module, which indexes layouts in the keymap's group order.
class KdeKeyboardSwitcher final : public LayoutSwitcher {
 public:
  LayoutSwitchKind kind() const override { return LayoutSwitchKind::kdeKeyboard; }

  // The group number is sent unchanged as kded's layout index. Success needs both a true reply and
  // a read-back through current() that shows the same group.
  bool select(const XkbLayout& layout, const std::vector<XkbLayout>& all) override {
    GVariant* reply = call(kName, kPath, kInterface, "setLayout",
                           g_variant_new("(u)", static_cast<guint32>(layout.group)), "(b)");
    if (!reply) return false;
    gboolean done = FALSE;
    g_variant_get(reply, "(b)", &done);
    g_variant_unref(reply);
    return done && current(all) == layout.group;
  }

  // The index is returned as the group without a check against the list, so a caller can get a
  // number that its own layouts do not contain.
  std::optional<int> current(const std::vector<XkbLayout>&) override {
    GVariant* reply = call(kName, kPath, kInterface, "getLayout", nullptr, "(u)");
    if (!reply) return std::nullopt;
    guint32 index = 0;
    g_variant_get(reply, "(u)", &index);
    g_variant_unref(reply);
    return static_cast<int>(index);
  }

 private:
  static constexpr const char* kName = "org.kde.keyboard";
  static constexpr const char* kPath = "/Layouts";
  static constexpr const char* kInterface = "org.kde.KeyboardLayouts";
};

}  // namespace

// Each enumerator has its own case; the return after the switch covers a value outside the
// enumeration and gives the same name as xkbLock.
std::string_view layoutSwitchName(LayoutSwitchKind kind) {
  switch (kind) {
    case LayoutSwitchKind::xkbLock:
      return "xkb";
    case LayoutSwitchKind::kdeKeyboard:
      return "kde";
    case LayoutSwitchKind::gnomeExtension:
      return "gnome-extension";
    case LayoutSwitchKind::gnomeShortcut:
      return "gnome-shortcut";
  }
  return "xkb";
}

// Layout "us" without a variant gives "xkb:us"; with the variant "dvorak" it gives
// "xkb:us+dvorak". The text must match the Shell's spelling exactly, since select() compares it
// with the source read back.
std::string gnomeSourceName(const XkbLayout& layout) {
  std::string name = "xkb:" + layout.layout;
  if (!layout.variant.empty()) name += "+" + layout.variant;
  return name;
}

// Builds the name of each layout and compares whole strings, so the source is never taken apart.
// If two layouts have the same name, the first one's group wins; a source of another type, such as
// "ibus:...", gives none.
std::optional<int> groupOfGnomeSource(std::string_view source,
                                      const std::vector<XkbLayout>& layouts) {
  for (const auto& layout : layouts) {
    if (gnomeSourceName(layout) == source) return layout.group;
  }
  return std::nullopt;
}

// Reads leading <modifier> parts, then takes the rest as the key. "<Super><Shift>space" gives
// Super_L and Shift_L as modifiers and the keysym of "space" as the key. One unknown modifier
// rejects the whole text, so a shortcut is never pressed with part of it left out.
std::optional<Accelerator> parseAccelerator(std::string_view text) {
  Accelerator result;
  while (!text.empty() && text.front() == '<') {
    auto close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string modifier(text.substr(1, close - 1));
    // Modifier names match in any letter case. The key part below keeps its case, because keysym
    // names are case-sensitive.
    std::transform(modifier.begin(), modifier.end(), modifier.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    text.remove_prefix(close + 1);
    unsigned long keysym = 0;
    if (modifier == "super")
      keysym = XK_Super_L;
    else if (modifier == "shift")
      keysym = XK_Shift_L;
    else if (modifier == "control" || modifier == "ctrl" || modifier == "primary")
      keysym = XK_Control_L;
    else if (modifier == "alt" || modifier == "mod1")
      keysym = XK_Alt_L;
    else
      return std::nullopt;
    // Different spellings can mean one key: "<Primary><Control>a" must press Control_L once, not
    // twice.
    if (std::find(result.modifiers.begin(), result.modifiers.end(), keysym) ==
        result.modifiers.end())
      result.modifiers.push_back(keysym);
  }
  // Covers both an empty binding and one made of modifiers alone, such as "<Super>".
  if (text.empty()) return std::nullopt;
  // XStringToKeysym needs a terminated string, which a string_view does not promise.
  const std::string key(text);
  const KeySym keysym = XStringToKeysym(key.c_str());
  if (keysym == NoSymbol) return std::nullopt;
  result.key = keysym;
  return result;
}

// Looks at the bus once, at the time of the call, and tests KDE's name before the Shell's. Null
// means that neither is running, and the caller then has no desktop switcher.
std::unique_ptr<LayoutSwitcher> chooseLayoutSwitcher(std::shared_ptr<XDisplay> display) {
  if (nameHasOwner("org.kde.keyboard")) return std::make_unique<KdeKeyboardSwitcher>();
  if (nameHasOwner(kShellName)) return std::make_unique<GnomeShellSwitcher>(std::move(display));
  return nullptr;
}

// Gathers four separate facts, since one does not imply another: the extension can be installed
// but not enabled, or enabled but not answering.
GnomeExtensionState gnomeExtensionState() {
  GnomeExtensionState state;
  state.shellRunning = nameHasOwner(kShellName);
  std::vector<std::filesystem::path> folders{g_get_user_data_dir()};
  for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir)
    folders.emplace_back(*dir);
  std::error_code error;
  for (const auto& folder : folders) {
    // Once found, the flag stays true and later folders are not probed. The error_code overload
    // reports an unreadable folder as "not found" instead of throwing.
    state.installed =
        state.installed ||
        std::filesystem::exists(
            folder / "gnome-shell" / "extensions" / kGnomeExtensionUuid / "metadata.json", error);
  }
  if (GSettings* settings = settingsIfInstalled("org.gnome.shell")) {
    gchar** enabled = g_settings_get_strv(settings, "enabled-extensions");
    state.enabled = enabled && g_strv_contains(enabled, kGnomeExtensionUuid);
    g_strfreev(enabled);
    g_object_unref(settings);
  }
  state.answering = state.shellRunning && extensionCurrent().has_value();
  return state;
}

// Adds the extension to the enabled list and takes it off the disabled one. The result says
// whether the enabled list has it, not whether the Shell has loaded it.
bool enableGnomeExtension() {
  GSettings* settings = settingsIfInstalled("org.gnome.shell");
  if (!settings) return false;
  gchar** enabled = g_settings_get_strv(settings, "enabled-extensions");
  bool listed = enabled && g_strv_contains(enabled, kGnomeExtensionUuid);
  if (!listed) {
    GStrvBuilder* builder = g_strv_builder_new();
    if (enabled) g_strv_builder_addv(builder, const_cast<const char**>(enabled));
    g_strv_builder_add(builder, kGnomeExtensionUuid);
    gchar** updated = g_strv_builder_end(builder);
    // False when the key is not writable, for example when an administrator has locked it.
    listed = g_settings_set_strv(settings, "enabled-extensions", updated);
    g_strfreev(updated);
    g_strv_builder_unref(builder);
  }
  g_strfreev(enabled);
  // A user who once switched it off in the Extensions application has it listed here.
  gchar** disabled = g_settings_get_strv(settings, "disabled-extensions");
  if (disabled && g_strv_contains(disabled, kGnomeExtensionUuid)) {
    GStrvBuilder* builder = g_strv_builder_new();
    for (gchar** it = disabled; *it; ++it) {
      if (g_strcmp0(*it, kGnomeExtensionUuid) != 0) g_strv_builder_add(builder, *it);
    }
    gchar** updated = g_strv_builder_end(builder);
    g_settings_set_strv(settings, "disabled-extensions", updated);
    g_strfreev(updated);
    g_strv_builder_unref(builder);
  }
  g_strfreev(disabled);
  // GSettings writes are asynchronous; this waits until they are stored.
  g_settings_sync();
  g_object_unref(settings);
  // The running Shell enables it now when it has found it (one installed after the Shell
  // started is found at the next login).
  if (GVariant* reply = call(kShellName, "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                             "EnableExtension", g_variant_new("(s)", kGnomeExtensionUuid), "(b)"))
    g_variant_unref(reply);
  // The Shell's reply does not change the result: the setting is kept even if no Shell is running.
  return listed;
}

namespace {

constexpr const char* kInputSourcesSchema = "org.gnome.desktop.input-sources";
constexpr const char* kKavrinEngine = "kavrin";

// Both halves of the pair must match, so an entry of type "xkb" never counts. The strings are
// borrowed from sources and are not freed here.
bool listsKavrin(GVariant* sources) {
  GVariantIter iter;
  g_variant_iter_init(&iter, sources);
  const gchar* type = nullptr;
  const gchar* id = nullptr;
  while (g_variant_iter_next(&iter, "(&s&s)", &type, &id)) {
    if (g_strcmp0(type, "ibus") == 0 && g_strcmp0(id, kKavrinEngine) == 0) return true;
  }
  return false;
}

}  // namespace

GnomeInputSourcesState gnomeInputSourcesState() {
  GnomeInputSourcesState state;
  GSettings* settings = settingsIfInstalled(kInputSourcesSchema);
  // Without the schema the state is returned as constructed, which tells callers that there is no
  // GNOME list to change.
  if (!settings) return state;
  state.available = true;
  GVariant* sources = g_settings_get_value(settings, "sources");
  state.hasKavrin = listsKavrin(sources);
  g_variant_unref(sources);
  g_object_unref(settings);
  return state;
}

// Does nothing and returns true when the entry is already there, so repeated calls do not add
// duplicates.
bool addKavrinToGnomeInputSources() {
  GSettings* settings = settingsIfInstalled(kInputSourcesSchema);
  if (!settings) return false;
  GVariant* sources = g_settings_get_value(settings, "sources");
  bool listed = listsKavrin(sources);
  if (!listed) {
    // A GVariant cannot be changed in place, so the array is rebuilt. The existing pairs are
    // copied in order and the new one goes last, which leaves the user's first source first.
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    GVariantIter iter;
    g_variant_iter_init(&iter, sources);
    const gchar* type = nullptr;
    const gchar* id = nullptr;
    while (g_variant_iter_next(&iter, "(&s&s)", &type, &id))
      g_variant_builder_add(&builder, "(ss)", type, id);
    g_variant_builder_add(&builder, "(ss)", "ibus", kKavrinEngine);
    listed = g_settings_set_value(settings, "sources", g_variant_builder_end(&builder));
    g_settings_sync();
  }
  g_variant_unref(sources);
  g_object_unref(settings);
  return listed;
}

// Either sign is enough: a session type of "wayland", or a non-empty WAYLAND_DISPLAY when the type
// is missing or says something else.
bool isWaylandSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  if (type && std::string_view(type) == "wayland") return true;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display && *display;
}

}  // namespace kavrin::linux_desktop
