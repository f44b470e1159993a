// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ibus/ibus_engine.h"

#include <glib-unix.h>
#include <ibus.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "kavrin/base/utf.h"
#include "kavrin/ibus/xkb_keymaps.h"
#include "kavrin/platform/identity.h"
#include "kavrin/platform/keys.h"

namespace kavrin::ibus {

// Runs a typing engine as a process on the IBus bus. The setup at the end connects to the daemon,
// registers a factory and stays in a main loop; each engine the factory makes is a GObject that
// owns one C++ object joining the typing logic to IBus. Key events enter through C callbacks, are
// classified and have their key code normalised, then go to the logic, which answers through its
// context interface with commits, deletions, preedit text or a language change. The engines share
// one services pointer, which must be set before the first of them is created.
std::string componentName() {
  return std::string(platform::kReverseDNSPrefix) + ".IBus";
}

// Assumes an evdev code: the A key arrives as 30 and is stored as X key code 38.
// KeycodeRoute::decode overwrites the code when the route turns out to hand X codes already.
// Modifier flags are filled in for each kind of key, releases included.
KeyEvent keyEventFrom(unsigned keyval, unsigned keycode, unsigned state) {
  KeyEvent key;
  key.keycode = keycode + 8;  // IBus gives evdev scan codes
  key.release = (state & IBUS_RELEASE_MASK) != 0;
  key.shift = (state & IBUS_SHIFT_MASK) != 0;
  key.capsLock = (state & IBUS_LOCK_MASK) != 0;
  key.control = (state & IBUS_CONTROL_MASK) != 0;
  key.alt = (state & IBUS_MOD1_MASK) != 0;
  key.numLock = (state & IBUS_MOD2_MASK) != 0;
  // Several masks count as one flag, since the same physical key can be reported as the real
  // modifier Mod4 or as a virtual one.
  key.super = (state & (IBUS_MOD4_MASK | IBUS_SUPER_MASK | IBUS_HYPER_MASK | IBUS_META_MASK)) != 0;
  key.levelThree = (state & IBUS_MOD5_MASK) != 0;
  // The word boundaries: the one list the key grab and the monitor use too.
  if (const auto boundary = platform::boundaryOfKeysym(keyval)) {
    switch (*boundary) {
      case platform::Boundary::space:
        key.kind = KeyKind::space;
        break;
      case platform::Boundary::returnKey:
        key.kind = KeyKind::returnKey;
        break;
      case platform::Boundary::keypadEnter:
        key.kind = KeyKind::keypadEnter;
        break;
    }
    // Returns before the switch below, where a space would pass the 0x20 test and become an
    // ordinary character.
    return key;
  }
  switch (keyval) {
    case IBUS_KEY_BackSpace:
      key.kind = KeyKind::backspace;
      break;
    case IBUS_KEY_Shift_L:
    case IBUS_KEY_Shift_R:
    case IBUS_KEY_Shift_Lock:
    case IBUS_KEY_Control_L:
    case IBUS_KEY_Control_R:
    case IBUS_KEY_Caps_Lock:
    case IBUS_KEY_Meta_L:
    case IBUS_KEY_Meta_R:
    case IBUS_KEY_Alt_L:
    case IBUS_KEY_Alt_R:
    case IBUS_KEY_Super_L:
    case IBUS_KEY_Super_R:
    case IBUS_KEY_Hyper_L:
    case IBUS_KEY_Hyper_R:
    case IBUS_KEY_ISO_Level3_Shift:
    case IBUS_KEY_ISO_Level5_Shift:
    case IBUS_KEY_Mode_switch:
    case IBUS_KEY_Num_Lock:
      key.kind = KeyKind::modifier;
      break;
    // A layout switch key has just two directions here: the "last" group counts as next and the
    // "first" group as previous.
    case IBUS_KEY_ISO_Next_Group:
    case IBUS_KEY_ISO_Last_Group:
      key.kind = KeyKind::nextLayout;
      break;
    case IBUS_KEY_ISO_Prev_Group:
    case IBUS_KEY_ISO_First_Group:
      key.kind = KeyKind::previousLayout;
      break;
    default: {
      // A keysym with no character gives 0 and so falls to the other kind, as do control codes;
      // Cyrillic ya gives 0x44F and is a character.
      const gunichar c = ibus_keyval_to_unicode(keyval);
      // Keys that type text, and dead keys (they type nothing here and end the word).
      key.kind = (c >= 0x20 && c != 0x7F) ? KeyKind::character : KeyKind::other;
      break;
    }
  }
  return key;
}

KeyEvent KeycodeRoute::decode(unsigned keyval, unsigned keycode, unsigned state,
                              XkbLanguageKeymaps& keymaps) {
  KeyEvent key = keyEventFrom(keyval, keycode, state);
  // Only presses of text keys are evidence for the route; releases, modifiers and boundaries use
  // the answer already reached.
  if (key.kind == KeyKind::character && !key.release) {
    // Example on a us layout with keysym "a": code 30 read as evdev is X 38, the A key, while X 30
    // is the U key, so the offset is 8. Code 38 with the same keysym is A only when read as an X
    // code (38 + 8 = 46 is the L key), so the offset becomes 0.
    const bool asEvdev = keymaps.typesKeysym(keycode + 8, keyval, key);
    // X key codes start at 8, so a smaller code can't be one.
    const bool asX = keycode >= 8 && keymaps.typesKeysym(keycode, keyval, key);
    if (asEvdev != asX) offset_ = asEvdev ? 8 : 0;
  }
  // keyEventFrom has already added 8, so the code needs replacing only on the X route.
  if (offset_ != 8) key.keycode = keycode + offset_;
  return key;
}

namespace {

constexpr const char* kLanguageProperty = "kavrin.language";

// Builds the key of one language's menu item; activate() compares against the same string, so both
// sides must go through this function.
std::string languagePropertyKey(KeyboardLanguage language) {
  return std::string(kLanguageProperty) + "." + std::string(rawValue(language));
}

// The process's one set of services; engines are created by the IBus factory, which
// knows only their type.
EngineServices* gServices = nullptr;

// Declared ahead so that the C instance struct, which lives outside this namespace, can hold a
// pointer to it.
class Glue;

}  // namespace

}  // namespace kavrin::ibus

extern "C" {

// The parent must stay the first field, because GObject casts the same pointer between the two
// types. The glue is a raw owning pointer: created in the instance init, deleted in the destroy
// handler.
typedef struct {
  IBusEngine parent;
  kavrin::ibus::Glue* glue;
} KavrinIBusEngine;

typedef struct {
  IBusEngineClass parent;
} KavrinIBusEngineClass;

G_DEFINE_TYPE(KavrinIBusEngine, kavrin_ibus_engine, IBUS_TYPE_ENGINE)
}

namespace kavrin::ibus {
namespace {

// One engine instance: the logic with the IBus calls behind its context.
class Glue final : public EngineContext {
 public:
  // Reads gServices, so engines can be constructed only while runEngine has it set. The logic is
  // handed the keymaps, so keymaps_ has to stay declared before logic_ to be built first and
  // destroyed last.
  explicit Glue(IBusEngine* engine)
      : engine_(engine),
        logic_(*this, keymaps_, gServices->decision, gServices->settings,
               gServices->initialLanguage()) {}

  EngineLogic& logic() { return logic_; }
  bool processKey(guint keyval, guint keycode, guint state) {
    const KeyEvent key = route_.decode(keyval, keycode, state, keymaps_);
    // Must come before the logic sees the key, so that a route recognised from this very key
    // already decides between typing in place and the preedit.
    capabilitiesChanged();  // the route may just have been recognised
    return logic_.processKey(key);
  }

  void commitText(const std::u16string& text) override {
    const std::string utf8 = utf::utf16ToUtf8(text);
    // The new text carries a floating reference that IBus takes over, so nothing is released here.
    ibus_engine_commit_text(engine_, ibus_text_new_from_string(utf8.c_str()));
  }

  bool deleteBeforeCaret(std::size_t characters) override {
    // The count is negated into a signed offset below, so it must fit a gint; false tells the
    // caller that nothing was requested.
    if (characters == 0 || characters > G_MAXINT) return false;
    const auto n = static_cast<gint>(characters);
    // The offset is relative to the caret: for 3 characters it is -3 with length 3, the three just
    // before it. True means the request was sent, not that the client carried it out.
    ibus_engine_delete_surrounding_text(engine_, -n, static_cast<guint>(n));
    return true;
  }

  void showPreedit(const std::u16string& text) override {
    const std::string utf8 = utf::utf16ToUtf8(text);
    IBusText* preedit = ibus_text_new_from_string(utf8.c_str());
    // Counted in characters, not UTF-8 bytes: a six-letter Cyrillic word has length 6 and 12
    // bytes. The same number ends the underline and puts the caret after the word; 0 hides the
    // preedit.
    const auto length = static_cast<guint>(ibus_text_get_length(preedit));
    if (length > 0)
      ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
                                 length);
    // Committed by the client when it resets or loses focus: the word typed so far is
    // never lost.
    ibus_engine_update_preedit_text_with_mode(engine_, preedit, length, length > 0,
                                              IBUS_ENGINE_PREEDIT_COMMIT);
  }

  // Clients that can delete text before the caret get the word typed in place. KWin's
  // input-method route (X key codes) drops deletions for some clients: it keeps the
  // preedit.
  void capabilitiesChanged() {
    logic_.setTypesInPlace((engine_->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0 &&
                           route_.offset() == 8);
  }

  void showLanguage(KeyboardLanguage language) override {
    // The panel is refreshed from the logic's current language, then the owner is told so it can
    // keep the choice.
    updateProperties();
    gServices->languageChanged(language);
  }

  void registerProperties() {
    IBusPropList* list = ibus_prop_list_new();
    ibus_prop_list_append(list, languageProperty());
    ibus_engine_register_properties(engine_, list);
  }

  void updateProperties() { ibus_engine_update_property(engine_, languageProperty()); }

  void activate(const char* name, guint state) {
    // Radio items can also report being unchecked; only the newly checked one selects a language.
    if (state != PROP_STATE_CHECKED) return;
    for (KeyboardLanguage language : logic_.languages()) {
      if (languagePropertyKey(language) == name) logic_.selectLanguage(language);
    }
  }

  void focusIn(const std::optional<std::string>& client) {
    // A focus event without a name keeps the last known client instead of clearing it.
    if (client) client_ = client;
    logic_.focusIn(client_);
    capabilitiesChanged();
    registerProperties();
    // Asks the client to report the text around the caret from now on.
    ibus_engine_get_surrounding_text(engine_, nullptr, nullptr, nullptr);
    guint purpose = 0;
    guint hints = 0;
    // Pulls the field's purpose at focus-in, so the password state follows the field now focused
    // and not the previous one.
    ibus_engine_get_content_type(engine_, &purpose, &hints);
    setContentType(purpose);
  }

  void focusOut() { logic_.focusOut(); }

  void setContentType(guint purpose) {
    logic_.setPasswordField(purpose == IBUS_INPUT_PURPOSE_PASSWORD ||
                            purpose == IBUS_INPUT_PURPOSE_PIN);
  }

 private:
  // Builds a fresh property tree on each call: a menu with one radio item per language, the
  // current one checked. The top-level key stays the same, which is how an update finds the
  // registered property.
  IBusProperty* languageProperty() {
    IBusPropList* menu = ibus_prop_list_new();
    for (KeyboardLanguage language : logic_.languages()) {
      const std::string key = languagePropertyKey(language);
      std::string label = std::string(nativeName(language));
      IBusProperty* item = ibus_property_new(
          key.c_str(), PROP_TYPE_RADIO, ibus_text_new_from_string(label.c_str()), nullptr, nullptr,
          TRUE, TRUE, language == logic_.language() ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED,
          nullptr);
      ibus_prop_list_append(menu, item);
    }
    const std::string shortLabel(shortName(logic_.language()));
    IBusProperty* property = ibus_property_new(
        kLanguageProperty, PROP_TYPE_MENU, ibus_text_new_from_string(shortLabel.c_str()), nullptr,
        ibus_text_new_from_string(std::string(nativeName(logic_.language())).c_str()), TRUE, TRUE,
        PROP_STATE_UNCHECKED, menu);
    ibus_property_set_symbol(property, ibus_text_new_from_string(shortLabel.c_str()));
    return property;
  }

  IBusEngine* engine_;
  XkbLanguageKeymaps keymaps_;
  KeycodeRoute route_;
  EngineLogic logic_;
  std::optional<std::string> client_;
};

Glue* glueOf(IBusEngine* engine) {
  return reinterpret_cast<KavrinIBusEngine*>(engine)->glue;
}

// The client's name as IBus gives it ("gtk3-im:gedit", "xim:firefox"): the program
// after the toolkit's prefix.
std::optional<std::string> applicationOf(const gchar* client) {
  if (!client || !*client) return std::nullopt;
  std::string name(client);
  // "gtk3-im:gedit" becomes "gedit" and a name without a colon is kept whole. A bare prefix such
  // as "xim:" leaves nothing and counts as no name.
  if (auto colon = name.rfind(':'); colon != std::string::npos) name = name.substr(colon + 1);
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace
}  // namespace kavrin::ibus

using kavrin::ibus::glueOf;

static gboolean kavrinProcessKeyEvent(IBusEngine* engine, guint keyval, guint keycode,
                                      guint state) {
  return glueOf(engine)->processKey(keyval, keycode, state);
}
static void kavrinFocusIn(IBusEngine* engine) {
  glueOf(engine)->focusIn(std::nullopt);
}
static void kavrinFocusInId(IBusEngine* engine, const gchar*, const gchar* client) {
  glueOf(engine)->focusIn(kavrin::ibus::applicationOf(client));
}
static void kavrinFocusOut(IBusEngine* engine) {
  glueOf(engine)->focusOut();
}
static void kavrinFocusOutId(IBusEngine* engine, const gchar*) {
  glueOf(engine)->focusOut();
}
static void kavrinReset(IBusEngine* engine) {
  glueOf(engine)->logic().reset();
}
static void kavrinEnable(IBusEngine* engine) {
  // Called with null outputs, this tells IBus that the engine makes use of surrounding text.
  ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}
static void kavrinDisable(IBusEngine* engine) {
  glueOf(engine)->logic().focusOut();
}
static void kavrinSetContentType(IBusEngine* engine, guint purpose, guint) {
  glueOf(engine)->setContentType(purpose);
}
static void kavrinSetSurroundingText(IBusEngine* engine, IBusText* text, guint cursor,
                                     guint anchor) {
  const gchar* utf8 = text ? ibus_text_get_text(text) : "";
  // Decoded to UTF-32 so that cursor and anchor, which IBus counts in characters, index the string
  // directly. Missing text is passed on as empty.
  glueOf(engine)->logic().surroundingTextChanged(kavrin::utf::utf8ToUtf32(utf8 ? utf8 : ""), cursor,
                                                 anchor);
}
static void kavrinSetCapabilities(IBusEngine* engine, guint) {
  glueOf(engine)->capabilitiesChanged();
}
static void kavrinPropertyActivate(IBusEngine* engine, const gchar* name, guint state) {
  glueOf(engine)->activate(name, state);
}

// Destroy can run more than once on a GObject, so the pointer is cleared after deletion. The glue
// goes first, while the engine it points to is still whole, and the parent's handler must be
// called last.
static void kavrinDestroy(IBusObject* object) {
  auto* self = reinterpret_cast<KavrinIBusEngine*>(object);
  delete self->glue;
  self->glue = nullptr;
  IBUS_OBJECT_CLASS(kavrin_ibus_engine_parent_class)->destroy(object);
}

static void kavrin_ibus_engine_class_init(KavrinIBusEngineClass* klass) {
  IBusEngineClass* engine = IBUS_ENGINE_CLASS(klass);
  engine->process_key_event = kavrinProcessKeyEvent;
  engine->focus_in = kavrinFocusIn;
  engine->focus_in_id = kavrinFocusInId;
  engine->focus_out = kavrinFocusOut;
  engine->focus_out_id = kavrinFocusOutId;
  engine->reset = kavrinReset;
  engine->enable = kavrinEnable;
  engine->disable = kavrinDisable;
  engine->set_content_type = kavrinSetContentType;
  engine->set_surrounding_text = kavrinSetSurroundingText;
  engine->property_activate = kavrinPropertyActivate;
  engine->set_capabilities = kavrinSetCapabilities;
  IBUS_OBJECT_CLASS(klass)->destroy = kavrinDestroy;
}

static void kavrin_ibus_engine_init(KavrinIBusEngine* self) {
  // Instance init runs before g_object_new sets the object path and connection, so the glue's
  // constructor may keep the engine pointer but must not send anything through it.
  self->glue = new kavrin::ibus::Glue(IBUS_ENGINE(self));
}

// Engines are made here rather than by the factory's default so that they ask for the
// client's name at focus-in (FocusInId), which the excluded applications need.
static IBusEngine* kavrinCreateEngine(IBusFactory* factory, const gchar* name, gpointer) {
  if (g_strcmp0(name, kavrin::ibus::kEngineName) != 0) return nullptr;
  // Each engine needs its own object path on the connection; the counter gives .../Kavrin/1, then
  // .../Kavrin/2.
  static guint serial = 0;
  gchar* path = g_strdup_printf("/org/freedesktop/IBus/Engine/Kavrin/%u", ++serial);
  GObject* engine = G_OBJECT(g_object_new(
      kavrin_ibus_engine_get_type(), "engine-name", name, "object-path", path, "connection",
      ibus_service_get_connection(IBUS_SERVICE(factory)), "has-focus-id", TRUE, nullptr));
  g_free(path);
  return IBUS_ENGINE(engine);
}

namespace kavrin::ibus {

int runEngine(EngineServices services, std::ostream& err) {
  // Points at this function's own parameter, so it is valid only until return and is cleared on
  // both ways out.
  gServices = &services;
  ibus_init();
  IBusBus* bus = ibus_bus_new();
  if (!bus || !ibus_bus_is_connected(bus)) {
    err << "kavrin: no IBus daemon answers (the engine is started by ibus-daemon)\n";
    if (bus) g_object_unref(bus);
    gServices = nullptr;
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Swapped, so the loop arrives as the first argument and g_main_loop_quit can serve as the
  // handler directly.
  g_signal_connect_swapped(bus, "disconnected", G_CALLBACK(g_main_loop_quit), loop);
  // Ended by the daemon or the session: the loop returns, so what is still to be saved is.
  auto quit = [](gpointer data) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    // Keeps the source installed after a signal, so the g_source_remove calls after the loop still
    // find it. GLib runs this from the main loop, not in signal context.
    return G_SOURCE_CONTINUE;
  };
  const guint term = g_unix_signal_add(SIGTERM, quit, loop);
  const guint interrupt = g_unix_signal_add(SIGINT, quit, loop);
  IBusFactory* factory = ibus_factory_new(ibus_bus_get_connection(bus));
  g_signal_connect(factory, "create-engine", G_CALLBACK(kavrinCreateEngine), nullptr);
  ibus_factory_add_engine(factory, kEngineName, kavrin_ibus_engine_get_type());
  const std::string name = componentName();
  // Requested only after the factory can create engines, because owning the name is what lets the
  // daemon start asking for them.
  ibus_bus_request_name(bus, name.c_str(), 0);
  g_main_loop_run(loop);
  g_source_remove(term);
  g_source_remove(interrupt);
  g_object_unref(factory);
  g_main_loop_unref(loop);
  g_object_unref(bus);
  gServices = nullptr;
  // Reached after a disconnect and after SIGTERM or SIGINT alike, so a requested stop also counts
  // as success.
  return 0;
}

}  // namespace kavrin::ibus
