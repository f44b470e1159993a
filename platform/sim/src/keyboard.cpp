// SPDX-License-Identifier: GPL-3.0-or-later
// Key presses of the simulated user: the current layout decides the character, the key
// grab sees the event first, the focused field receives what the grab lets through.

#include <unordered_map>

#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::sim {
namespace {

// Turns characters into key presses, key presses into text, and delivered keys into edits of a
// field. The typing calls end in typeKeysOf, which maps each grapheme to a press and sends the
// presses one by one through typeKey to dispatch. On delivery applyKey decides what a key does to
// its field. Its edits, like those of paste, are queued by editField with the field's echo delay
// and read the text and selection only when they run, so a key builds on what earlier edits left
// behind.
const std::unordered_map<std::uint16_t, char16_t>& digitRow() {
  static const std::unordered_map<std::uint16_t, char16_t> m = {
      {2, u'1'}, {3, u'2'}, {4, u'3'},  {5, u'4'},  {6, u'5'},  {7, u'6'},
      {8, u'7'}, {9, u'8'}, {10, u'9'}, {11, u'0'}, {12, u'-'}, {13, u'='}};
  return m;
}

// The text a key types in a layout, or empty for keys that type nothing (Return, arrows,
// shortcuts with Super or Control).
std::u16string textOfKey(std::uint16_t keyCode, std::uint64_t eventFlags,
                         KeyboardLanguage language) {
  // Tested before the lookups, so Control with a digit or with space yields no text either.
  if (eventFlags & (flags::super | flags::control)) return {};
  if (keyCode == keys::space) return (eventFlags & flags::alt) ? u"\u00A0" : u" ";
  // The digit row is shared by the languages, so it answers before the layout's own map is asked.
  if (auto it = digitRow().find(keyCode); it != digitRow().end()) return {it->second};
  const auto& map = LanguageDetector::map(language);
  const auto it = map.find(keyCode);
  if (it == map.end()) return {};
  const std::u16string plain(1, it->second);
  if (unicode::isAlphabetic(it->second)) {
    const bool upper = eventFlags & (flags::shift | flags::capsLock);
    return upper ? unicode::toUpper(plain) : plain;
  }
  // The table runs from character to key, so finding the character of a key means scanning it.
  // Other languages fall through to the plain character, since Shift changes only their letters.
  if ((eventFlags & flags::shift) && language == KeyboardLanguage::english) {
    for (const auto& [c, code] : LanguageDetector::shiftedEnglishKeys()) {
      if (code == keyCode) return {c};
    }
  }
  return plain;
}

struct Press {
  std::uint16_t keyCode = 0;
  std::uint64_t flags = 0;
};

// The way back from textOfKey: finds the key and flags for one grapheme, or nothing if the layout
// cannot type it. Return and Tab carry no text of their own; applyKey supplies the line break or
// tab, and only in a multiline field.
std::optional<Press> pressFor(std::u16string_view character, KeyboardLanguage language) {
  if (character == u" ") return Press{keys::space, 0};
  if (character == u"\u00A0") return Press{keys::space, flags::alt};
  if (character == u"\n" || character == u"\r") return Press{keys::returnKey, 0};
  if (character == u"\t") return Press{keys::tab, 0};
  if (character.size() == 1) {
    for (const auto& [code, c] : digitRow()) {
      if (c == character[0]) return Press{code, 0};
    }
  }
  for (const auto& [code, c] : LanguageDetector::map(language)) {
    const std::u16string plain(1, c);
    if (character == plain) return Press{code, 0};
    if (unicode::isAlphabetic(c) && character == unicode::toUpper(plain)) {
      return Press{code, flags::shift};
    }
  }
  if (language == KeyboardLanguage::english && character.size() == 1) {
    const auto& shifted = LanguageDetector::shiftedEnglishKeys();
    if (auto it = shifted.find(character[0]); it != shifted.end()) {
      return Press{it->second, flags::shift};
    }
  }
  return std::nullopt;
}

// Start of the grapheme that ends at or spans the offset, so a surrogate pair is never split. With
// "a" followed by a two-unit emoji, offset 3 gives 1, and so does offset 2 inside the pair.
std::int64_t previousBoundary(const std::u16string& text, std::int64_t offset) {
  std::int64_t position = 0;
  for (auto g : unicode::graphemes(text)) {
    const auto next = position + static_cast<std::int64_t>(g.size());
    if (next >= offset) return position;
    position = next;
  }
  return position;
}

// End of the grapheme at the offset. At the end of the text it returns the size, which makes a
// forward delete there erase nothing.
std::int64_t nextBoundary(const std::u16string& text, std::int64_t offset) {
  std::int64_t position = 0;
  for (auto g : unicode::graphemes(text)) {
    position += static_cast<std::int64_t>(g.size());
    if (position > offset) return position;
  }
  return static_cast<std::int64_t>(text.size());
}

}  // namespace

void Desktop::typeKey(std::uint16_t keyCode, std::uint64_t eventFlags) {
  pump();
  Event event{keyCode, eventFlags, textOfKey(keyCode, eventFlags, typingLanguage())};
  // A real key event carries the text the layout gives it at the moment of the press.
  dispatch(std::move(event), false, 0);
  pump();
}

bool Desktop::typeText(std::u16string_view text, double secondsBetweenKeys) {
  return typeKeysOf(text, typingLanguage(), secondsBetweenKeys);
}

bool Desktop::typeKeysOf(std::u16string_view text, KeyboardLanguage language,
                         double secondsBetweenKeys) {
  // The physical keys are chosen up front: a layout switch half-way (after a correction,
  // say) changes what the remaining keys type, as on a real keyboard.
  std::vector<Press> presses;
  // Nothing is pressed until the whole text has been mapped, so a single character without a key
  // fails the call and leaves the field untouched.
  for (auto g : unicode::graphemes(text)) {
    auto press = pressFor(g, language);
    if (!press) return false;
    presses.push_back(*press);
  }
  for (std::size_t i = 0; i < presses.size(); ++i) {
    // The pause falls between keys only: three keys 0.1 seconds apart advance the clock by 0.2.
    if (i > 0 && secondsBetweenKeys > 0) advance(secondsBetweenKeys);
    typeKey(presses[i].keyCode, presses[i].flags);
  }
  return true;
}

bool Desktop::typeText(std::string_view utf8, double secondsBetweenKeys) {
  return typeText(std::u16string_view(unicode::fromUtf8(utf8)), secondsBetweenKeys);
}

// Bypasses the key path, so no event is dispatched and ignoreSynthesizedText has no say. True
// means the edit was queued, not that the text has arrived. The text is copied because the
// caller's view may be gone when the edit runs.
bool Desktop::paste(std::u16string_view text) {
  Element* field = frontmost_ ? keyTarget(*frontmost_) : nullptr;
  if (!field) return false;
  editField(
      *field,
      [this, insert = std::u16string(text)](Element& f) {
        std::u16string next = f.text_;
        next.replace(static_cast<std::size_t>(f.selection_.location),
                     static_cast<std::size_t>(f.selection_.length), insert);
        // The caret is computed from the old selection before changeText overwrites it. Pasting
        // "X" over {1, 2} in "abcd" gives "aXd" with the caret at 2.
        changeText(f, std::move(next),
                   {f.selection_.location + static_cast<std::int64_t>(insert.size()), 0});
      },
      field->behaviour_.echoDelay);
  pump();
  return true;
}

// Removal is checked when the edit runs, through a raw pointer. A removed element must therefore
// stay allocated while edits for it are pending.
void Desktop::editField(Element& field, std::function<void(Element&)> edit, double delay) {
  Element* target = &field;
  scheduleWorld(delay, [target, edit = std::move(edit)] {
    if (!target->removed_) edit(*target);
  });
}

void Desktop::applyKey(Element& field, const Event& event, bool posted) {
  const double delay = field.behaviour_.echoDelay;
  const bool multiline = field.behaviour_.multiline;
  if (posted && field.behaviour_.ignoreSynthesizedText) return;
  const std::uint16_t keyCode = event.keyCode;
  // An event without text types what its key gives in the layout current on delivery.
  std::u16string insert = event.text;
  if (insert.empty()) insert = textOfKey(keyCode, event.flags, typingLanguage());
  // Reached by keys that type nothing. With Super or Control held they do nothing at all, and in a
  // single-line field Return and Tab end up inserting nothing.
  if (insert.empty() && !(event.flags & (flags::super | flags::control))) {
    const auto key = keyCode;
    if (multiline && (key == keys::returnKey || key == keys::keypadEnter)) insert = u"\n";
    if (multiline && key == keys::tab) insert = u"\t";
    if (key == keys::backspace || key == keys::deleteForward) {
      const bool backward = key == keys::backspace;
      editField(
          field,
          [this, backward](Element& f) {
            TextRange s = f.selection_;
            // An empty selection grows by one grapheme; a real one is erased as it stands.
            // Backspace at 2 in "ab" erases {1, 1} and leaves the caret at 1. At the start the
            // range stays empty, the text is unchanged and changeText sends no notice.
            if (s.length == 0) {
              if (backward && s.location > 0) {
                const auto from = previousBoundary(f.text_, s.location);
                s = {from, s.location - from};
              } else if (!backward) {
                s = {s.location, nextBoundary(f.text_, s.location) - s.location};
              }
            }
            std::u16string next = f.text_;
            next.erase(static_cast<std::size_t>(s.location), static_cast<std::size_t>(s.length));
            changeText(f, std::move(next), {s.location, 0});
          },
          delay);
      return;
    }
    if (key == keys::left || key == keys::right || key == keys::up || key == keys::down ||
        key == keys::home || key == keys::end) {
      editField(
          field,
          [this, key](Element& f) {
            // Left and Right collapse a selection to its edge instead of moving past it: {2, 3}
            // goes to 2 or to 5. Up and Down act as Home and End of the whole text.
            const TextRange s = f.selection_;
            const auto size = static_cast<std::int64_t>(f.text_.size());
            std::int64_t to = s.location;
            if (key == keys::left)
              to = s.length ? s.location : previousBoundary(f.text_, s.location);
            if (key == keys::right) {
              to = s.length ? s.location + s.length : nextBoundary(f.text_, s.location);
            }
            if (key == keys::up || key == keys::home) to = 0;
            if (key == keys::down || key == keys::end) to = size;
            changeSelection(f, {to, 0});
          },
          delay);
      return;
    }
  }
  if (insert.empty()) return;
  editField(
      field,
      [this, insert](Element& f) {
        std::u16string next = f.text_;
        next.replace(static_cast<std::size_t>(f.selection_.location),
                     static_cast<std::size_t>(f.selection_.length), insert);
        changeText(f, std::move(next),
                   {f.selection_.location + static_cast<std::int64_t>(insert.size()), 0});
      },
      delay);
}

}  // namespace kavrin::sim
