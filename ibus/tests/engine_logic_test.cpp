// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's behaviour on a fake input context: real XKB keymaps, the real word
// decision with the Hunspell dictionaries, keys as IBus hands them over.
#include "kavrin/ibus/engine_logic.h"

#include <gtest/gtest.h>
#include <ibus.h>

#include <map>
#include <string>
#include <vector>

#include "kavrin/base/utf.h"
#include "kavrin/ibus/ibus_engine.h"
#include "kavrin/ibus/xkb_keymaps.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/platform/keys.h"

namespace kavrin::ibus {
namespace {

using utf::utf16ToUtf8;

// What the field shows: the text committed by the engine or typed by the application
// for keys passed on to it (with the desktop's US layout), and the preedit after it.
class FakeContext final : public EngineContext {
 public:
  void commitText(const std::u16string& text) override { committed += utf16ToUtf8(text); }
  void showPreedit(const std::u16string& text) override { preedit = utf16ToUtf8(text); }
  void showLanguage(KeyboardLanguage language) override { shown.push_back(language); }
  bool deleteBeforeCaret(std::size_t characters) override {
    if (!deletes) return false;
    deleted += static_cast<unsigned>(characters);
    std::u32string text = utf::utf8ToUtf32(committed);
    text.resize(text.size() - std::min(characters, text.size()));
    committed.clear();
    for (char32_t c : text) utf::appendUtf8(committed, c);
    return true;
  }
  bool deletes = true;
  unsigned deleted = 0;
  std::string committed;
  std::string preedit;
  std::vector<KeyboardLanguage> shown;
};

// The evdev scan code and Shift state of an ASCII character on a US keyboard.
struct UsKey {
  unsigned scan;
  bool shift;
};

UsKey usKey(char c) {
  static const std::map<char, unsigned> plain = {
      {'1', 2},  {'2', 3},  {'3', 4},   {'4', 5},  {'5', 6},   {'6', 7},  {'7', 8},  {'8', 9},
      {'9', 10}, {'0', 11}, {'-', 12},  {'=', 13}, {'q', 16},  {'w', 17}, {'e', 18}, {'r', 19},
      {'t', 20}, {'y', 21}, {'u', 22},  {'i', 23}, {'o', 24},  {'p', 25}, {'[', 26}, {']', 27},
      {'a', 30}, {'s', 31}, {'d', 32},  {'f', 33}, {'g', 34},  {'h', 35}, {'j', 36}, {'k', 37},
      {'l', 38}, {';', 39}, {'\'', 40}, {'`', 41}, {'\\', 43}, {'z', 44}, {'x', 45}, {'c', 46},
      {'v', 47}, {'b', 48}, {'n', 49},  {'m', 50}, {',', 51},  {'.', 52}, {'/', 53}, {' ', 57}};
  static const std::map<char, char> shifted = {
      {'!', '1'}, {'@', '2'},  {'#', '3'}, {'$', '4'},  {'%', '5'}, {'^', '6'}, {'&', '7'},
      {'*', '8'}, {'(', '9'},  {')', '0'}, {'_', '-'},  {'+', '='}, {'{', '['}, {'}', ']'},
      {':', ';'}, {'"', '\''}, {'~', '`'}, {'|', '\\'}, {'<', ','}, {'>', '.'}, {'?', '/'}};
  if (c >= 'A' && c <= 'Z') return {plain.at(static_cast<char>(c - 'A' + 'a')), true};
  if (auto it = shifted.find(c); it != shifted.end()) return {plain.at(it->second), true};
  return {plain.at(c), false};
}

// The keysym the desktop's US layout gives the key (the engine looks only at its kind).
unsigned usKeyval(char c) {
  return c == ' ' ? IBUS_KEY_space : static_cast<unsigned char>(c);
}

class EngineLogicTest : public ::testing::Test {
 protected:
  EngineLogicTest() : decision_(spellChecker_) {}

  EngineLogic& engine(KeyboardLanguage language = KeyboardLanguage::english) {
    if (!logic_) {
      EngineSettings settings;
      settings.isEnabled = [this] { return enabled_; };
      settings.enabledLanguages = [this] { return languages_; };
      settings.customWords = [this] { return personal_; };
      settings.isExcluded = [](const std::string& application) {
        return application == "secret-app";
      };
      settings.didCorrect = [this](bool layout) { corrections_.push_back(layout); };
      logic_ = std::make_unique<EngineLogic>(context_, keymaps_, decision_, settings, language);
    }
    return *logic_;
  }

  // Presses and releases the key of each character; the answers of the presses.
  std::vector<bool> type(const std::string& keys) {
    std::vector<bool> handled;
    for (char c : keys) {
      UsKey key = usKey(c);
      unsigned state = key.shift ? IBUS_SHIFT_MASK : 0;
      handled.push_back(engine().processKey(keyEventFrom(usKeyval(c), key.scan, state)));
      if (!handled.back()) context_.committed += c;  // the application types it
      engine().processKey(keyEventFrom(usKeyval(c), key.scan, state | IBUS_RELEASE_MASK));
    }
    return handled;
  }
  bool press(unsigned keyval, unsigned scan, unsigned state = 0) {
    return engine().processKey(keyEventFrom(keyval, scan, state));
  }
  bool returnKey() { return press(IBUS_KEY_Return, 28); }
  bool keypadEnter() { return press(IBUS_KEY_KP_Enter, 96); }
  bool backspace() { return press(IBUS_KEY_BackSpace, 14); }

  linux_desktop::HunspellSpellChecker spellChecker_;
  WordDecision decision_;
  XkbLanguageKeymaps keymaps_;
  FakeContext context_;
  bool enabled_ = true;
  LanguageSet languages_{KeyboardLanguage::english, KeyboardLanguage::russian};
  CustomWords personal_;
  std::vector<bool> corrections_;
  std::unique_ptr<EngineLogic> logic_;
};

struct WordCase {
  const char* name;
  KeyboardLanguage start;
  const char* keys;  // US key labels
  const char* preedit;
  const char* committed;  // after Space
  KeyboardLanguage after;
  bool corrected;
};

class WordTable : public EngineLogicTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordTable, PreeditThenCommitAtSpace) {
  const WordCase& c = GetParam();
  engine(c.start);
  for (bool handled : type(c.keys)) EXPECT_TRUE(handled);
  EXPECT_EQ(context_.preedit, c.preedit);
  EXPECT_EQ(context_.committed, "");
  EXPECT_TRUE(type(" ")[0]);
  EXPECT_EQ(context_.committed, std::string(c.committed) + " ");
  EXPECT_EQ(context_.preedit, "");
  EXPECT_EQ(engine().language(), c.after);
  EXPECT_EQ(corrections_.size(), c.corrected ? 1u : 0u);
  EXPECT_FALSE(engine().composing());
}

constexpr auto en = KeyboardLanguage::english;
constexpr auto ru = KeyboardLanguage::russian;

INSTANTIATE_TEST_SUITE_P(
    EachLayout, WordTable,
    ::testing::Values(
        WordCase{"RussianTypedInEnglish", en, "ghbdtn", "ghbdtn", "привет", ru, true},
        WordCase{"CapitalKept", en, "Ghbdtn", "Ghbdtn", "Привет", ru, true},
        WordCase{"EnglishTypedInRussian", ru, "hello", "руддщ", "hello", en, true},
        WordCase{"EnglishLeftAlone", en, "hello", "hello", "hello", en, false},
        WordCase{"RussianLeftAlone", ru, "ghbdtn", "привет", "привет", ru, false},
        WordCase{"CommaKeyInsideAWord", en, "j,tl", "j,tl", "обед", ru, true},
        WordCase{"ClosingPunctuationStaysAsTyped", en, "vbh?", "vbh?", "мир?", ru, true},
        WordCase{"ExclamationOutsideTheSession", en, "ghbdtn!", "ghbdtn!", "привет!", ru, true},
        WordCase{"SpellingRepairedInItsLayout", en, "wrold", "wrold", "world", en, true},
        WordCase{"ShiftedQuoteKeyIsALetterInRussian", en, "\"nj", "\"nj", "Это", ru, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineLogicTest, ReturnAndKeypadEnterCommitTheWordAndPassTheKeyOn) {
  type("ghbdtn");
  EXPECT_FALSE(returnKey());
  EXPECT_EQ(context_.committed, "привет");
  type("vbh");
  EXPECT_EQ(context_.preedit, "мир");  // the engine types Russian now
  EXPECT_FALSE(keypadEnter());
  EXPECT_EQ(context_.committed, "приветмир");
}

TEST_F(EngineLogicTest, ASpaceIsCommittedLikeTheLettersAndReturnPassesOn) {
  // The letters around it are committed: the Space goes the same way, in its place.
  EXPECT_TRUE(type(" ")[0]);
  EXPECT_FALSE(returnKey());
  EXPECT_EQ(context_.committed, " ");
  engine().setTypesInPlace(true);
  EXPECT_EQ(type("b z "), std::vector<bool>(4, true));
  EXPECT_EQ(context_.committed, " b z ");
  EXPECT_FALSE(returnKey());
}

TEST_F(EngineLogicTest, BackspaceInsideAWord) {
  type("ghbdtnn");
  EXPECT_TRUE(backspace());
  EXPECT_EQ(context_.preedit, "ghbdtn");
  type(" ");
  EXPECT_EQ(context_.committed, "привет ");
  // Between words Backspace belongs to the application.
  EXPECT_FALSE(backspace());
}

TEST_F(EngineLogicTest, BackspaceOfTheLastLetterEndsTheWord) {
  type("g");
  EXPECT_TRUE(backspace());
  EXPECT_FALSE(engine().composing());
  EXPECT_EQ(context_.preedit, "");
  EXPECT_FALSE(backspace());
}

TEST_F(EngineLogicTest, FocusLossMidWordDropsTheEnginesCopy) {
  type("ghb");
  engine().focusOut();  // the client commits the preedit it shows ("ghb") itself
  EXPECT_FALSE(engine().composing());
  EXPECT_EQ(context_.committed, "");
  engine().focusIn(std::string("gedit"));
  type("rfr ");
  EXPECT_EQ(context_.committed, "как ");
}

TEST_F(EngineLogicTest, CursorKeysAndShortcutsEndTheWordAsTyped) {
  type("ghbdtn");
  EXPECT_FALSE(press(IBUS_KEY_Left, 105));
  EXPECT_EQ(context_.committed, "ghbdtn");
  EXPECT_EQ(context_.preedit, "");
  type("ghbdtn");
  EXPECT_FALSE(press('c', 46, IBUS_CONTROL_MASK));
  EXPECT_EQ(context_.committed, "ghbdtnghbdtn");
  EXPECT_TRUE(corrections_.empty());
  // A modifier alone changes nothing.
  type("g");
  EXPECT_FALSE(press(IBUS_KEY_Shift_L, 42));
  EXPECT_TRUE(engine().composing());
}

TEST_F(EngineLogicTest, PasswordFieldsPassEveryKeyOn) {
  engine().setPasswordField(true);
  for (bool handled : type("ghbdtn ")) EXPECT_FALSE(handled);
  EXPECT_EQ(context_.committed, "ghbdtn ");  // typed by the application itself
  EXPECT_EQ(context_.preedit, "");
  engine().setPasswordField(false);
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "ghbdtn привет ");
}

TEST_F(EngineLogicTest, ABecomingPasswordFieldGetsTheWordAsTyped) {
  type("ghb");
  engine().setPasswordField(true);
  EXPECT_EQ(context_.committed, "ghb");
  EXPECT_FALSE(engine().composing());
}

TEST_F(EngineLogicTest, DisabledOrExcludedTypesTheLanguageWithoutCorrecting) {
  enabled_ = false;
  for (bool handled : type("ghbdtn")) EXPECT_TRUE(handled);
  EXPECT_EQ(context_.preedit, "");
  EXPECT_TRUE(type(" ")[0]);
  EXPECT_EQ(context_.committed, "ghbdtn ");
  enabled_ = true;
  engine().focusIn(std::string("secret-app"));
  EXPECT_FALSE(engine().correcting());
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "ghbdtn ghbdtn ");
  engine().focusIn(std::string("gedit"));
  EXPECT_TRUE(engine().correcting());
  EXPECT_TRUE(corrections_.empty());
}

TEST_F(EngineLogicTest, SwitchedOffMidWordKeepsTheOrderOfTheLetters) {
  type("gh");
  enabled_ = false;
  type("b");
  EXPECT_EQ(context_.committed, "ghb");
  EXPECT_EQ(context_.preedit, "");
}

TEST_F(EngineLogicTest, PersonalWordsAreLeftAlone) {
  personal_[KeyboardLanguage::english] = {u"ghbdtn"};
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "ghbdtn ");
  EXPECT_EQ(engine().language(), en);
}

TEST_F(EngineLogicTest, ADigitMakesTheRunPlainText) {
  type("ab1ghbdtn ");
  EXPECT_EQ(context_.committed, "ab1ghbdtn ");
  // The next run is a word again.
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "ab1ghbdtn привет ");
}

TEST_F(EngineLogicTest, AnOpeningMarkDoesNotStopTheWord) {
  type("(ghbdtn ");
  EXPECT_EQ(context_.committed, "(привет ");
}

TEST_F(EngineLogicTest, AWordLongerThanTheSessionIsTypedAsItIs) {
  const std::string keys(40, 'g');
  for (bool handled : type(keys)) EXPECT_TRUE(handled);
  type(" ");
  EXPECT_EQ(context_.committed, std::string(40, 'g') + " ");
  EXPECT_TRUE(corrections_.empty());
}

TEST_F(EngineLogicTest, LayoutShortcutAndIndicatorSwitchTheLanguage) {
  EXPECT_FALSE(press(IBUS_KEY_ISO_Next_Group, 42, IBUS_MOD1_MASK));
  EXPECT_EQ(engine().language(), ru);
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "привет ");
  engine().selectLanguage(en);
  EXPECT_EQ(engine().language(), en);
  EXPECT_EQ(context_.shown, (std::vector<KeyboardLanguage>{ru, en}));
  // Switching mid-word keeps the word as typed.
  type("ghb");
  press(IBUS_KEY_ISO_Next_Group, 42, IBUS_MOD1_MASK);
  EXPECT_EQ(context_.committed, "привет ghb");
}

TEST_F(EngineLogicTest, SurroundingTextMovedUnderTheWordEndsItAsTyped) {
  engine().surroundingTextChanged(U"hello ", 6, 6);
  type("ghb");
  engine().surroundingTextChanged(U"hello ", 6, 6);  // nothing changed
  EXPECT_TRUE(engine().composing());
  engine().surroundingTextChanged(U"hello ", 2, 2);  // the caret moved
  EXPECT_FALSE(engine().composing());
  EXPECT_EQ(context_.committed, "ghb");
}

TEST_F(EngineLogicTest, TheEnginesOwnCommitShowingLateIsNoChange) {
  engine().surroundingTextChanged(U"", 0, 0);
  type("ghbdtn ");
  type("vb");  // the field has not shown "привет " yet when the next word starts
  engine().surroundingTextChanged(U"привет ", 7, 7);
  EXPECT_TRUE(engine().composing());
  type("h ");
  EXPECT_EQ(context_.committed, "привет мир ");
}

TEST_F(EngineLogicTest, TheSentenceWeighsTheReadings) {
  // "руку" reads "here" on the same keys, a far more frequent word of technical writing:
  // inside a Russian sentence it stays, whether the sentence is known from the client's
  // report or from what the engine itself committed.
  engine(ru);
  engine().surroundingTextChanged(U"Он поднял ", 10, 10);
  type("here ");
  EXPECT_EQ(context_.committed, "руку ");
  EXPECT_EQ(engine().language(), ru);

  context_.committed.clear();
  engine().focusIn(std::nullopt);
  type("Jy gjlyzk here ");
  EXPECT_EQ(context_.committed, "Он поднял руку ");

  // A word of one letter typed with the English layout in a Russian sentence.
  context_.committed.clear();
  engine().focusIn(std::nullopt);
  engine().surroundingTextChanged(U"Сегодня ", 8, 8);
  engine().selectLanguage(en);
  type("z ");
  EXPECT_EQ(context_.committed, "я ");
  EXPECT_EQ(engine().language(), ru);
}

TEST_F(EngineLogicTest, ShortWordsBeforeChangeOnlyWhereTheClientShowsThem) {
  // Reported by the client: "b z " are deleted and written again as "и я " with the word.
  engine().surroundingTextChanged(U"", 0, 0);
  type("b z ");
  engine().surroundingTextChanged(U"b z ", 4, 4);
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "и я привет ");

  // No report of the text before the caret: the committed words stay.
  context_.committed.clear();
  engine().focusIn(std::nullopt);
  engine().selectLanguage(en);
  type("b z ghbdtn ");
  EXPECT_EQ(context_.committed, "b z привет ");

  // A client that cannot delete: the same.
  context_.committed.clear();
  context_.deletes = false;
  engine().focusIn(std::nullopt);
  engine().selectLanguage(en);
  engine().surroundingTextChanged(U"", 0, 0);
  type("b z ");
  engine().surroundingTextChanged(U"b z ", 4, 4);
  type("ghbdtn ");
  EXPECT_EQ(context_.committed, "b z привет ");
}

TEST_F(EngineLogicTest, GermanLayoutTypesItsOwnLetters) {
  languages_ = {en, KeyboardLanguage::german};
  engine(KeyboardLanguage::german);
  type("[");  // ü on the German keyboard
  EXPECT_EQ(context_.preedit, "ü");
  type("y");  // z and y are swapped
  EXPECT_EQ(context_.preedit, "üz");
}

TEST(KeyEventFrom, ClassifiesKeys) {
  EXPECT_EQ(keyEventFrom(IBUS_KEY_space, 57, 0).kind, KeyKind::space);
  EXPECT_EQ(keyEventFrom(IBUS_KEY_KP_Enter, 96, 0).kind, KeyKind::keypadEnter);
  // Every keysym of the shared boundary list ends a word, as the grab and the monitor say.
  for (const platform::BoundaryKey& boundary : platform::kBoundaryKeys) {
    const KeyKind expected = boundary.boundary == platform::Boundary::space ? KeyKind::space
                             : boundary.boundary == platform::Boundary::returnKey
                                 ? KeyKind::returnKey
                                 : KeyKind::keypadEnter;
    EXPECT_EQ(keyEventFrom(boundary.keysym, boundary.key, 0).kind, expected) << boundary.keysym;
  }
  EXPECT_EQ(keyEventFrom(IBUS_KEY_KP_Space, 84, 0).kind, KeyKind::space);
  EXPECT_EQ(keyEventFrom(IBUS_KEY_ISO_Enter, 28, 0).kind, KeyKind::returnKey);
  EXPECT_EQ(keyEventFrom(IBUS_KEY_Shift_L, 42, 0).kind, KeyKind::modifier);
  EXPECT_EQ(keyEventFrom(IBUS_KEY_Left, 105, 0).kind, KeyKind::other);
  EXPECT_EQ(keyEventFrom(IBUS_KEY_Tab, 15, 0).kind, KeyKind::other);
  KeyEvent g = keyEventFrom('G', 34, IBUS_SHIFT_MASK | IBUS_RELEASE_MASK);
  EXPECT_EQ(g.kind, KeyKind::character);
  EXPECT_EQ(g.keycode, 42u);
  EXPECT_EQ(g.evdevKey(), 34);
  EXPECT_TRUE(g.shift);
  EXPECT_TRUE(g.release);
}

TEST_F(EngineLogicTest, TypedInPlaceEachKeyIsInTheFieldAndTheWordIsReplacedThere) {
  engine().setTypesInPlace(true);
  // The application types a key the engine passes on: the fake adds it to the field.
  EXPECT_EQ(type("ghbdtn"), std::vector<bool>(6, true));
  EXPECT_EQ(context_.committed, "ghbdtn");
  EXPECT_EQ(context_.preedit, "");
  EXPECT_TRUE(type(" ")[0]);
  EXPECT_EQ(context_.committed, "привет ");
  EXPECT_EQ(context_.deleted, 6u);
  EXPECT_EQ(corrections_, std::vector<bool>{true});
  // A word left alone is not touched: only the Space is typed after it.
  EXPECT_EQ(type("vbh"), std::vector<bool>(3, true));
  EXPECT_EQ(context_.committed, "привет мир");
  type(" ");
  EXPECT_EQ(context_.committed, "привет мир ");
  EXPECT_EQ(context_.deleted, 6u);
}

TEST_F(EngineLogicTest, ReportsSeveralKeysLateStillShowTheEnginesOwnText) {
  // GTK 4 through GNOME Shell reports the field a few keys behind the commits.
  engine().setTypesInPlace(true);
  type("gh");
  engine().surroundingTextChanged(U"g", 1, 1);
  type("bdtn");
  for (const std::u32string& shown : {U"gh", U"ghb", U"ghbd", U"ghbdt", U"ghbdtn"}) {
    engine().surroundingTextChanged(shown, static_cast<unsigned>(shown.size()),
                                    static_cast<unsigned>(shown.size()));
  }
  EXPECT_TRUE(engine().composing());
  type(" ");
  EXPECT_EQ(context_.committed, "привет ");
  // The caret moved elsewhere: the word is left as typed.
  type("ghb");
  engine().surroundingTextChanged(U"x", 1, 1);
  EXPECT_FALSE(engine().composing());
}

TEST_F(EngineLogicTest, TypedInPlaceAFocusChangeKeepsEveryKeyWhereItWasTyped) {
  // "hel", another field, "wo", back, "lo ": nothing is held back to be lost or moved.
  engine().setTypesInPlace(true);
  type("hel");
  std::string first = context_.committed;
  engine().focusOut();
  context_.committed.clear();
  engine().focusIn(std::nullopt);
  type("wo");
  EXPECT_EQ(context_.committed, "wo");
  engine().focusOut();
  context_.committed = first;
  engine().focusIn(std::nullopt);
  type("lo ");
  EXPECT_EQ(context_.committed, "hello ");
  EXPECT_EQ(context_.deleted, 0u);
  // Backspace inside a word deletes in the field and in the engine's word.
  type("ghbdtnn");
  EXPECT_TRUE(backspace());
  type(" ");
  EXPECT_EQ(context_.committed, "hello привет ");
}

TEST_F(EngineLogicTest, AWordBegunBeforeTheEngineCameIsTypedAsItIs) {
  // The application typed "gh" itself while the engine's process was starting (IBus
  // passes keys on until the engine is there); the engine sees the rest of the word only.
  struct Case {
    const char* name;
    std::u32string before;  // the field before the caret when the engine comes
    const char* keys;
    const char* field;  // the field after the keys
    bool corrected;
  } cases[] = {
      {"inside a word", U"gh", "bdtn ", "ghbdtn ", false},
      {"after a digit", U"x1", "ghbdtn ", "x1ghbdtn ", false},
      {"after a space", U"hello ", "ghbdtn ", "hello привет ", true},
      {"after an opening mark", U"(", "ghbdtn ", "(привет ", true},
      {"an empty field", U"", "ghbdtn ", "привет ", true},
  };
  for (bool inPlace : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inPlace ? ", typed in place" : ", preedit"));
      logic_.reset();
      context_ = FakeContext{};
      corrections_.clear();
      engine().setTypesInPlace(inPlace);
      engine().focusIn(std::nullopt);
      for (char32_t ch : c.before) utf::appendUtf8(context_.committed, ch);
      const auto caret = static_cast<unsigned>(c.before.size());
      engine().surroundingTextChanged(c.before, caret, caret);
      type(c.keys);
      EXPECT_EQ(context_.committed, c.field);
      EXPECT_EQ(corrections_.size(), c.corrected ? 1u : 0u);
      // The next word is the engine's own from its first key: it is decided as usual.
      type("vbh ");
      EXPECT_EQ(context_.committed, std::string(c.field) + "мир ");
    }
  }
}

TEST(KeycodeRoute, ReadsEvdevCodesAndXKeyCodesAlike) {
  // The IM modules hand evdev codes, KWin's ibus-wayland route X key codes (evdev + 8):
  // "ghbdtn" must be the same keys either way, from the first key on, with the desktop
  // in English or in Russian (then the keysyms are Cyrillic).
  XkbLanguageKeymaps keymaps;
  const std::string word = "ghbdtnGHBDTN,.;'[]`zxcvqwerty";
  for (unsigned added : {0u, 8u}) {
    KeycodeRoute route;
    for (char c : word) {
      UsKey key = usKey(c);
      unsigned state = key.shift ? IBUS_SHIFT_MASK : 0;
      KeyEvent decoded = route.decode(usKeyval(c), key.scan + added, state, keymaps);
      EXPECT_EQ(decoded.keycode, key.scan + 8) << c << " with " << added << " added";
      EXPECT_EQ(decoded.evdevKey(), key.scan);
    }
  }
  // Russian keysyms on the ibus-wayland route: п р и в е т.
  KeycodeRoute route;
  const std::vector<std::pair<unsigned, unsigned>> russian = {
      {IBUS_KEY_Cyrillic_pe, 34}, {IBUS_KEY_Cyrillic_er, 35}, {IBUS_KEY_Cyrillic_i, 48},
      {IBUS_KEY_Cyrillic_ve, 32}, {IBUS_KEY_Cyrillic_ie, 20}, {IBUS_KEY_Cyrillic_te, 49}};
  for (auto [keyval, scan] : russian) {
    EXPECT_EQ(route.decode(keyval, scan + 8, 0, keymaps).keycode, scan + 8);
  }
  EXPECT_EQ(route.offset(), 0u);
  // Keys no layout here explains (Space, arrows) keep the route's reading.
  EXPECT_EQ(route.decode(IBUS_KEY_space, 65, 0, keymaps).kind, KeyKind::space);
  EXPECT_EQ(route.decode(IBUS_KEY_space, 65, 0, keymaps).keycode, 65u);
  EXPECT_EQ(route.offset(), 0u);
}

TEST_F(EngineLogicTest, TheIbusWaylandRouteTypesTheWordsOfTheImModules) {
  // "g\\b't " is what reading X key codes as evdev codes made of "ghbdtn ".
  XkbLanguageKeymaps keymaps;
  KeycodeRoute route;
  for (char c : std::string("ghbdtn ")) {
    UsKey key = usKey(c);
    engine().processKey(route.decode(usKeyval(c), key.scan + 8, 0, keymaps));
  }
  EXPECT_EQ(context_.committed, "привет ");
}

TEST(XkbLanguageKeymaps, TypesEachLanguage) {
  XkbLanguageKeymaps keymaps;
  KeyEvent key = keyEventFrom('q', 16, 0);
  EXPECT_EQ(utf16ToUtf8(*keymaps.text(en, key)), "q");
  EXPECT_EQ(utf16ToUtf8(*keymaps.text(ru, key)), "й");
  EXPECT_EQ(utf16ToUtf8(*keymaps.text(KeyboardLanguage::french, key)), "a");
  key.shift = true;
  EXPECT_EQ(utf16ToUtf8(*keymaps.text(ru, key)), "Й");
  key.shift = false;
  key.capsLock = true;
  EXPECT_EQ(utf16ToUtf8(*keymaps.text(en, key)), "Q");
  // Keys without text, and control characters.
  EXPECT_FALSE(keymaps.text(en, keyEventFrom(IBUS_KEY_Tab, 15, 0)));
  EXPECT_FALSE(keymaps.text(en, keyEventFrom(IBUS_KEY_F1, 59, 0)));
}

}  // namespace
}  // namespace kavrin::ibus

namespace kavrin::ibus {
namespace {

// Ukrainian: the engine types with XKB's "ua" layout and decides with hunspell-uk.
TEST_F(EngineLogicTest, UkrainianTypesItsLayoutAndIsCorrectedInto) {
  const auto uk = KeyboardLanguage::ukrainian;
  languages_ = {en, uk};
  type("ghbdsn ");
  EXPECT_EQ(context_.committed, "привіт ");
  EXPECT_EQ(engine().language(), uk);
  EXPECT_EQ(corrections_, (std::vector<bool>{true}));
  type("cdsn");  // the engine types Ukrainian now
  EXPECT_EQ(context_.preedit, "світ");
  type(" hello ");  // the English word typed in the Ukrainian layout goes back
  EXPECT_EQ(context_.committed, "привіт світ hello ");
  EXPECT_EQ(engine().language(), en);
  EXPECT_FALSE(press(IBUS_KEY_ISO_Next_Group, 42, IBUS_MOD1_MASK));
  EXPECT_EQ(engine().language(), uk);
}

TEST_F(EngineLogicTest, RussianAndUkrainianEachGetTheirWords) {
  languages_ = {en, ru, KeyboardLanguage::ukrainian};
  type("ghbdtn ");
  EXPECT_EQ(engine().language(), ru);
  engine().selectLanguage(en);
  type("ghbdsn ");
  EXPECT_EQ(engine().language(), KeyboardLanguage::ukrainian);
  type("ntrcn ");  // the same in both: it stays in the Ukrainian layout
  EXPECT_EQ(context_.committed, "привет привіт текст ");
  EXPECT_EQ(engine().language(), KeyboardLanguage::ukrainian);
}

TEST(XkbLanguageKeymaps, UkrainianLettersAreWhereXkbPutsThem) {
  XkbLanguageKeymaps keymaps;
  const auto uk = KeyboardLanguage::ukrainian;
  EXPECT_EQ(XkbLanguageKeymaps::layoutName(uk), "ua");
  ASSERT_TRUE(keymaps.available(uk));
  const std::pair<unsigned, const char*> keys[] = {{31, "і"}, {27, "ї"}, {40, "є"}, {43, "ґ"},
                                                   {41, "'"}, {16, "й"}, {52, "ю"}};
  for (const auto& [scan, letter] : keys) {
    SCOPED_TRACE(scan);
    EXPECT_EQ(utf16ToUtf8(*keymaps.text(uk, keyEventFrom('x', scan, 0))), letter);
  }
}

}  // namespace
}  // namespace kavrin::ibus
