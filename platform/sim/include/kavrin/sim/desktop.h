// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted fake desktop with a virtual clock. A test builds applications, element
// trees and text fields, switches keyboard layouts, types keys and advances time; the
// platform interfaces (the focused field, layouts, key grab, workspace, main queue,
// log) are answered from this one model. Everything runs on the caller's thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/key_grab.h"
#include "kavrin/platform/keys.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/platform/log.h"
#include "kavrin/platform/main_queue.h"
#include "kavrin/platform/platform.h"
#include "kavrin/platform/workspace.h"
#include "kavrin/sim/spell_checker.h"
#include "kavrin/sim/values.h"

namespace kavrin::sim {

class Desktop;
class App;

// --- keyboard -------------------------------------------------------------------------

// The simulated keyboard names physical keys by evdev code, as the platform seam and
// core's key maps do.
namespace keys {
inline constexpr std::uint16_t space = platform::key::kSpace;
inline constexpr std::uint16_t returnKey = platform::key::kEnter;
inline constexpr std::uint16_t keypadEnter = platform::key::kKeypadEnter;
inline constexpr std::uint16_t tab = platform::key::kTab;
inline constexpr std::uint16_t backspace = platform::key::kBackspace;
inline constexpr std::uint16_t deleteForward = platform::key::kDelete;
inline constexpr std::uint16_t escape = platform::key::kEscape;
inline constexpr std::uint16_t left = platform::key::kLeft;
inline constexpr std::uint16_t right = platform::key::kRight;
inline constexpr std::uint16_t down = platform::key::kDown;
inline constexpr std::uint16_t up = platform::key::kUp;
inline constexpr std::uint16_t home = platform::key::kHome;
inline constexpr std::uint16_t end = platform::key::kEnd;
inline constexpr std::uint16_t comma = 51;   // KEY_COMMA
inline constexpr std::uint16_t period = 52;  // KEY_DOT
inline constexpr std::uint16_t pause = platform::key::kPause;
// The code of synthesized text events: no physical key (the grab reports key 0).
inline constexpr std::uint16_t unicodeText = 0x2ff;
}  // namespace keys

namespace flags {
inline constexpr std::uint64_t capsLock = platform::kCapsLock;
inline constexpr std::uint64_t shift = platform::kShift;
inline constexpr std::uint64_t control = platform::kControl;
inline constexpr std::uint64_t alt = platform::kAlt;
inline constexpr std::uint64_t super = platform::kSuper;
}  // namespace flags

// One key event of the simulated keyboard: the key, the modifiers held, the text it types
// (the whole text of a synthesized text event).
struct Event {
  std::uint16_t keyCode = 0;
  std::uint64_t flags = 0;
  std::u16string text;
  bool keyDown = true;
  bool isKeyDown() const { return keyDown; }
};

struct DeliveredEvent {
  int pid = 0;  // 0: no frontmost application took it
  Event event;
  bool posted = false;  // synthesized by the program rather than typed
};

// --- keyboard layouts -----------------------------------------------------------------

// One of the user's layouts, or an input method that types in place of one.
struct LayoutEntry {
  std::string id;         // "xkb:us", "xkb:ru(phonetic)"
  std::string xkbLayout;  // by default read from an "xkb:LAYOUT(VARIANT)" id
  std::string xkbVariant;
  std::string language;    // a language tag; empty when none is known
  bool selectable = true;  // false: selecting it fails
  // An input method: never in the list of layouts, and no current layout while it types.
  bool inputMethod = false;
  // The layout the keys type in; by default the language of the table found by prefix in
  // `language`, English when there is none.
  std::optional<KeyboardLanguage> typesAs;
};

// --- fields -------------------------------------------------------------------------

// How a text field behaves when the program edits it.
struct FieldBehaviour {
  bool multiline = false;        // Return and Tab insert text
  bool refuseSelection = false;  // writes of the selection fail
  bool ignoreSelection = false;  // writes of the selection succeed but change nothing
  // Writes of the selection answer too late (a timeout) and are carried out all the same.
  bool selectionTimesOut = false;
  bool editable = true;                // its text takes edits from the program
  bool refuseWrite = false;            // replacing the selection fails
  bool ignoreSynthesizedText = false;  // posted text events are dropped
  // The editor writes something else than asked (its own autocorrection).
  std::function<std::u16string(std::u16string_view)> rewrite;
  double echoDelay = 0;       // typed and posted text shows up only after this much time
  double selectionDelay = 0;  // a selection write shows up only after this much time
};

// The questions a test can make an element fail to answer, as an application that
// answers with an error does.
enum class Query { focus, role, state, selection, text, select, replace };

class Element {
 public:
  int id() const { return id_; }
  App& app() const { return *app_; }
  bool isText() const { return isText_; }

  Element& setRole(platform::FieldRole role);
  Element& setSecret(bool secret);
  Element& setEnabled(std::optional<bool> enabled);
  // The element says it is editable (web content, a custom editor), whatever its role.
  Element& setEditableFlag(std::optional<bool> editable);
  Element& setParent(Element* parent);
  // Web content: the editable element a focused node inside it belongs to.
  Element& setEditableAncestor(Element* ancestor);
  Element& setBehaviour(FieldBehaviour behaviour);
  FieldBehaviour& behaviour() { return behaviour_; }

  // Text state, in UTF-16 units. setText puts the caret at the end unless told.
  Element& setText(std::u16string_view text, std::optional<std::int64_t> caret = std::nullopt);
  Element& setSelection(std::int64_t location, std::int64_t length = 0);
  const std::u16string& text() const { return text_; }
  std::string textUtf8() const;
  TextRange selection() const { return selection_; }
  std::int64_t caret() const { return selection_.location; }

  // Fault injection: the query fails (true) or is answered again (false).
  Element& fail(Query query, bool fails = true);
  // The selection is read as this, whatever the field holds (none: as it holds).
  Element& answerSelection(std::optional<TextRange> range);

  platform::FieldRole role() const { return role_; }
  Element* parent() const { return parent_; }

 private:
  friend class Desktop;
  friend class App;
  friend class SimFocusedField;

  int id_ = 0;
  App* app_ = nullptr;
  Desktop* desktop_ = nullptr;
  bool isText_ = false;
  bool isApplication_ = false;
  bool removed_ = false;
  platform::FieldRole role_ = platform::FieldRole::other;
  bool secret_ = false;
  std::optional<bool> enabled_ = true;
  std::optional<bool> editableFlag_;
  Element* parent_ = nullptr;
  Element* editableAncestor_ = nullptr;
  FieldBehaviour behaviour_;
  std::u16string text_;
  TextRange selection_;
  std::set<Query> failing_;
  std::optional<TextRange> answeredSelection_;
};

class App {
 public:
  int pid() const { return pid_; }
  const std::optional<std::string>& applicationId() const { return applicationId_; }
  const std::string& name() const { return name_; }
  Element& element() const { return *element_; }  // the application element

  // A plain element (a window, a group, web content) under `parent`, or the application.
  Element& addElement(Element* parent = nullptr);
  // A text field holding `text`, caret at `caret` (the end by default).
  Element& addTextField(std::u16string_view text = u"",
                        std::optional<std::int64_t> caret = std::nullopt,
                        platform::FieldRole role = platform::FieldRole::textField,
                        Element* parent = nullptr);
  Element& addTextArea(std::u16string_view text = u"",
                       std::optional<std::int64_t> caret = std::nullopt, Element* parent = nullptr);
  // Web content: typed text shown after `echoDelay` seconds.
  Element& addWebField(std::u16string_view text = u"",
                       std::optional<std::int64_t> caret = std::nullopt, double echoDelay = 0,
                       Element* parent = nullptr);
  Element& addPasswordField(Element* parent = nullptr);

  void focus(Element& element);  // the application's focused element
  void clearFocus() { focused_ = nullptr; }
  Element* focused() const { return focused_; }

  // Every question to this application's fields costs this much virtual time; one whose
  // cost exceeds the call timeout fails after the timeout.
  void setResponseDelay(double seconds) { responseDelay_ = seconds; }
  void setHung(bool hung) { hung_ = hung; }  // never answers
  double responseDelay() const { return responseDelay_; }
  bool hung() const { return hung_; }
  // The bound of every call to a field, as a backend that keeps a stopped application
  // from holding the keyboard sets it.
  static constexpr double kCallTimeout = 0.15;

 private:
  friend class Desktop;
  Desktop* desktop_ = nullptr;
  int pid_ = 0;
  std::optional<std::string> applicationId_;
  std::string name_;
  Element* element_ = nullptr;
  Element* focused_ = nullptr;
  double responseDelay_ = 0;
  bool hung_ = false;
};

// --- log ------------------------------------------------------------------------------

using platform::LogLevel;

struct LogLine {
  std::string subsystem;
  std::string category;
  LogLevel level = LogLevel::defaultLevel;
  std::string message;
  double time = 0;
};

// --- the desktop ----------------------------------------------------------------------

class Desktop {
 public:
  using TaskId = std::uint64_t;

  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // A desktop with English (US) and Russian layouts, English current.
  static std::unique_ptr<Desktop> standard();

  // --- time: virtual seconds ---------------------------------------------------------
  double now() const;
  // Runs due main-queue work and application-side changes in time order, then stops at
  // now + seconds. Work scheduled meanwhile for a time inside the window runs too; work
  // that keeps rescheduling itself without time passing throws std::runtime_error.
  void advance(double seconds);
  // A blocking sleep of the main thread: time passes and the applications move on, but
  // no main-queue work, observer notice or posted event is handled.
  void sleep(double seconds);
  // Main-queue work after `delay` seconds; repeating when `interval` > 0.
  TaskId schedule(double delay, std::function<void()> work, double interval = 0);
  bool cancel(TaskId task);  // true when it was still scheduled
  bool isScheduled(TaskId task) const;
  std::size_t scheduledCount() const;
  // Application-side change after `delay` (not main-queue work; runs during sleep too).
  void scheduleWorld(double delay, std::function<void()> change);

  // --- applications and focus --------------------------------------------------------
  App& addApplication(std::optional<std::string> applicationId, std::string name = "App");
  App* application(int pid) const;
  void setFrontmost(App* app);
  App* frontmost() const { return frontmost_; }
  // Makes the element's application frontmost and the element focused in it.
  void focus(Element& element);
  Element* element(int id) const;
  void removeElement(Element& element);  // later calls on it answer invalidElement

  void setOwnApplicationId(std::optional<std::string> id) { ownApplicationId_ = std::move(id); }
  const std::optional<std::string>& ownApplicationId() const { return ownApplicationId_; }
  void setSecureInput(bool on) { secureInput_ = on; }
  bool secureInput() const { return secureInput_; }
  // The desktop's accessibility: off, no field can be read or edited.
  void setAccessibilityTrusted(bool trusted) { trusted_ = trusted; }
  bool accessibilityTrusted() const { return trusted_; }
  int accessibilityPrompts() const { return prompts_; }
  void notePrompt() { ++prompts_; }
  // Like a desktop that announces focus changes: the field service then takes a
  // focus-change handler and calls it on every focus() (off by default: polling only).
  void setReportsFocusChanges(bool on) { reportsFocus_ = on; }
  bool reportsFocusChanges() const { return reportsFocus_; }
  void setFocusChangeHandler(std::function<void()> handler) { focusChanged_ = std::move(handler); }
  void noteFocusChanged() {
    if (reportsFocus_ && focusChanged_) focusChanged_();
  }
  void openURL(std::string url) { openedURLs_.push_back(std::move(url)); }
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // --- fields ------------------------------------------------------------------------
  // Questions asked of fields so far (each one a round trip to an application).
  int fieldCalls() const { return fieldCalls_; }
  // The text watch of the field service: one field at a time.
  std::size_t textWatches() const { return watch_ ? 1 : 0; }
  void setTextWatchFails(bool fails) { watchFails_ = fails; }
  // Tells the watch that the element's text changed (as every change of the model does).
  void notifyTextChanged(Element& element);

  // --- keyboard layouts ---------------------------------------------------------------
  LayoutEntry& addLayout(LayoutEntry entry);
  // A layout typing `language`, its XKB names read from an "xkb:LAYOUT(VARIANT)" id.
  LayoutEntry& addLayout(std::string id, std::string language);
  LayoutEntry& addInputMethod(std::string id);
  LayoutEntry* layoutEntry(std::string_view id);
  // The layouts as the desktop hands them out, input methods left out; none when the list
  // cannot be read.
  std::optional<std::vector<const LayoutEntry*>> layoutList() const;
  // The layout or input method typing now.
  const LayoutEntry* currentEntry() const;
  // The user switches the layout (always works, bypasses `selectable`).
  void setCurrentLayout(std::string_view id);
  // The program selects a layout: fails for unknown or unselectable ones and input methods.
  bool selectLayout(std::string_view id);
  void setLayoutListFails(bool fails) { layoutListFails_ = fails; }
  void setNoCurrentLayout() { currentLayout_.reset(); }
  int layoutSelections() const { return selections_; }
  // The language the keys type in with the current layout.
  KeyboardLanguage typingLanguage() const;

  // --- keyboard ----------------------------------------------------------------------
  // One key press by the user: through the grab, then to the focused field.
  void typeKey(std::uint16_t keyCode, std::uint64_t flags = 0);
  // Key presses that type `text` in the current layout (Space, Return and letters of
  // the layout; upper case with Shift). False, and nothing typed, when a character has
  // no key in the current layout.
  bool typeText(std::u16string_view text, double secondsBetweenKeys = 0);
  bool typeText(std::string_view utf8, double secondsBetweenKeys = 0);
  // The keys that type `text` in the layout of `keysOf`, pressed whatever layout is
  // current: typeKeysOf(u"ghbdtn", english) with Russian current types "привет".
  bool typeKeysOf(std::u16string_view text, KeyboardLanguage keysOf, double secondsBetweenKeys = 0);
  // The user pastes: the text replaces the focused field's selection in one change, as
  // a paste does (no key event passes the grab). False when no field has the keyboard.
  bool paste(std::u16string_view text);
  // Events the program posts to an application, delivered in order once the current
  // handler or work item returns; the grab never reports them.
  void postEvent(int pid, Event event);
  const std::vector<DeliveredEvent>& deliveredEvents() const { return delivered_; }
  const std::vector<Event>& swallowedEvents() const { return swallowed_; }
  const std::vector<Event>& postedEvents() const { return posted_; }
  // The text the delivered events typed (typed and posted), in order.
  std::u16string deliveredText() const;
  // Runs what is waiting for the main thread now: posted events, notices.
  void pump();

  // --- key grab ----------------------------------------------------------------------
  // The program's key grab: while it runs, its handler sees every key the user types
  // (never the program's own); the grabbed ones (boundary keys without shortcut
  // modifiers, Pause alone, Alt+Space) wait for its verdict, the others only pass by.
  bool startGrab(platform::KeyHandler handler);
  void stopGrab();
  bool grabRunning() const { return static_cast<bool>(grab_); }
  int grabStarts() const { return grabStarts_; }
  // Another program holds a boundary key: the grab cannot start.
  void setKeyGrabFails(bool fails) { grabFails_ = fails; }
  // Another program holds Pause, or Alt+Space: the grab runs without it.
  void setUndoKeyTaken(bool taken) { undoKeyTaken_ = taken; }
  void setSearchShortcutTaken(bool taken) { searchShortcutTaken_ = taken; }
  bool searchShortcutTaken() const { return searchShortcutTaken_; }
  // Text cannot be typed with synthesized keys.
  void setTypingFails(bool fails) { typingFails_ = fails; }
  // The program types text into an application: a key press and release carrying the
  // whole text, delivered once the current handler or work item returns.
  bool typeTextAsProgram(int pid, std::u16string_view text);
  // The press the grab reports for an event, and whether it holds that key.
  platform::PressedKey pressOf(const Event& event) const;

  // --- the platform services over this desktop ------------------------------------
  platform::FocusedField& accessibility();
  platform::Layouts& layouts();
  platform::KeyGrab& keyGrab();
  platform::Workspace& workspace();
  platform::MainQueue& mainQueue();
  platform::Log& logService();
  // The scripted spell checker (empty: no dictionaries) and every service in one bundle.
  SimSpellChecker& spellChecker();
  platform::Platform platform();
  platform::Platform platform(platform::SpellChecker& spell);
  // The handle the field service hands out for an element, and back.
  platform::Field handle(const Element& element);
  Element* element(const platform::Field& handle) const;

  // --- log ---------------------------------------------------------------------------
  void log(LogLevel level, std::string_view message, std::string subsystem = {},
           std::string category = {});
  const std::vector<LogLine>& logLines() const { return log_; }
  std::size_t logCount(std::string_view message) const;
  bool logged(std::string_view message) const { return logCount(message) > 0; }
  void clearLog() { log_.clear(); }

 private:
  friend class App;
  friend class Element;
  struct Task {
    std::int64_t due = 0;  // nanoseconds
    std::uint64_t seq = 0;
    std::int64_t interval = 0;
    bool world = false;
    std::function<void()> work;
  };
  struct Watch {
    int element = 0;
    std::function<void()> changed;
  };

  Element& newElement(App* app);
  bool runNext(std::int64_t until, bool worldOnly);
  void moveTo(std::int64_t time);
  friend class SimFocusedField;
  // Charges the cost of one call to the element's application; false when it fails
  // (accessibility off, the element gone, the application too slow, the query failing).
  bool charge(const Element& element, std::optional<Query> query);
  Element* fieldOf(App& app);
  bool selectRange(Element& field, TextRange range);
  bool replaceSelection(Element& field, std::u16string_view text);
  void dispatch(Event event, bool posted, int targetPid);
  void deliver(const Event& event, bool posted, int pid);
  void applyKey(Element& field, const Event& event, bool posted);
  Element* keyTarget(const App& app) const;
  void editField(Element& field, std::function<void(Element&)> edit, double delay);
  void changeText(Element& field, std::u16string text, TextRange selection);
  void changeSelection(Element& field, TextRange selection);
  std::int64_t markerToOffset(const Element& field, std::int64_t index) const;
  std::int64_t offsetToMarker(const Element& field, std::int64_t offset) const;

  std::int64_t now_ = 0;
  std::uint64_t nextSeq_ = 1;
  std::map<std::uint64_t, Task> tasks_;  // by id
  int nextElementId_ = 1;
  int nextPid_ = 501;
  std::map<int, std::unique_ptr<Element>> elements_;
  std::vector<std::unique_ptr<App>> apps_;
  App* frontmost_ = nullptr;
  std::optional<std::string> ownApplicationId_;
  bool secureInput_ = false;
  bool trusted_ = true;
  int prompts_ = 0;
  bool reportsFocus_ = false;
  std::function<void()> focusChanged_;
  std::vector<std::string> openedURLs_;
  int fieldCalls_ = 0;

  std::optional<Watch> watch_;
  bool watchFails_ = false;
  std::deque<int> notices_;  // elements whose text changed, for the watch

  std::deque<LayoutEntry> layouts_;  // stable addresses
  std::optional<std::string> currentLayout_;
  bool layoutListFails_ = false;
  int selections_ = 0;

  platform::KeyHandler grab_;
  int grabStarts_ = 0;
  bool grabFails_ = false;
  bool undoKeyTaken_ = false;
  bool searchShortcutTaken_ = false;
  bool typingFails_ = false;
  std::deque<std::pair<int, Event>> postQueue_;
  std::vector<DeliveredEvent> delivered_;
  std::vector<Event> swallowed_;
  std::vector<Event> posted_;
  bool pumping_ = false;

  std::vector<LogLine> log_;

  struct Services;
  std::unique_ptr<Services> services_;
};

}  // namespace kavrin::sim
