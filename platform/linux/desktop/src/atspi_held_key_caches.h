// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atspi/atspi.h>
#include <glib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "kavrin/linux/atspi_accessibility.h"

namespace kavrin::linux_desktop {

// The bus name of the application an accessible belongs to (empty when unknown).
std::string busName(AtspiAccessible* object);

// What the AT-SPI backend keeps about the fields it reads, and the state of the boundary
// key being held that decides how long it is kept.
struct HeldKeyCaches {
  // A held key waits on every round trip to the application, so what cannot change
  // (role, interfaces) is asked once per element, and what rarely changes is kept: the
  // text before a position for one correction's worth of milliseconds, the states
  // (editable, enabled, multi-line) from a read in the last half second, which the
  // focused field's refresh keeps current between keys. A field that turned read-only
  // since only refuses the edit, which the read-back catches.
  static constexpr gint64 kStatesValidUs = 500'000;
  static constexpr gint64 kPrefixValidUs = 5'000;
  // How far after its anchor a position may lie before the anchor moves up to it, and
  // how far before the position a new anchor is put (more than the monitor reads before
  // a word's end).
  static constexpr int kAnchorReach = 1024;
  static constexpr int kAnchorLead = 64;

  struct Info {
    std::optional<AtspiRole> role;
    int interfaces = -1;  // bit 0: Text, bit 1: EditableText
    std::uint64_t states = 0;
    gint64 statesAt = 0;
    // Code-point toolkits: positions are counted exactly in UTF-16 units from an anchor a
    // little before the caret, and one unit per code point before it, so that converting
    // one never needs the text from the start of a long document. The anchor stays while
    // the caret is within kAnchorReach after it (and for the whole of a held key), so a
    // position means the same from key to key.
    int prefixStart = 0;
    bool anchorFixed = false;  // chosen in this held key: it does not move until the next
    std::string prefix;        // the text from prefixStart, in UTF-8
    int prefixLength = -1;     // its length in code points; -1 when not kept
    gint64 prefixAt = 0;
    // Characters outside the Basic Multilingual Plane before the anchor; -1 when not
    // known. Only for a toolkit that takes selections in UTF-16 units from the start.
    int widePointsBefore = -1;
    bool emptyPastEnd = false;  // a read that runs past the end answers nothing
  };
  std::unordered_map<std::string, Info> info;
  // Whether a boundary key is held: only then is anything but role and interfaces kept
  // (nobody is typing, the field only changes by this program's own edits).
  bool held = false;
  // The field with the keyboard did not show the typed word within the wait of this held
  // key: it is left alone until the key is released.
  bool fieldBehind = false;

  // The last selection read, kept until anything is written to the field (or its text
  // changes) and for a few milliseconds at most: a correction reads it several times.
  struct KnownSelection {
    std::string key;
    std::pair<int, int> range;
    gint64 at = 0;
    bool valid = false;
  };
  KnownSelection knownSelection;
  static constexpr gint64 kSelectionValidUs = 20'000;

  void forgetSelection() { knownSelection.valid = false; }
  // The field a selection was last written to in this held key (its key), until a caret
  // is written to it.
  std::string selectionSentTo;

  // The selection last read from the field, however old: a hint, never an answer.
  std::optional<std::pair<int, int>> lastSelection(AtspiAccessible* object);

  static std::string keyOf(AtspiAccessible* object);

  Info& infoOf(AtspiAccessible* object);

  // The text around the caret of a held boundary, read once: the word before it, the
  // character after it and the check before the edit all come from it.
  struct Window {
    std::string key;
    int start = 0;
    int end = 0;
    std::u32string points;  // code-point toolkits
    std::u16string units;   // UTF-16 toolkits
    bool utf16 = false;
    bool toEnd = false;  // the text ends at `end`
    gint64 at = 0;
    bool valid = false;
  };
  Window window;
  static constexpr gint64 kWindowValidUs = 20'000;

  // `asked`: the end of the read; an answer that stops before it ends at the end of the
  // text.
  void keepWindow(AtspiAccessible* object, int start, const std::string& utf8, TextUnit unit,
                  int asked);

  // The anchor positions near `native` are counted from (see Info::prefixStart); moving
  // it forgets the text kept from the old one.
  int anchorFor(AtspiAccessible* object, int native);

  // The text from the anchor as just read in this held key (code-point toolkits convert
  // offsets with it).
  void keepPrefix(AtspiAccessible* object, std::string utf8, bool toEnd);

  // The kept text from the anchor up to native offset `end`, when it holds that much.
  std::optional<std::string> keptPrefix(AtspiAccessible* object, int end);

  // The text the window holds from `position` to its end, in UTF-8, and its length in
  // native units: what an edit that ends at `position` must leave after its insertion.
  // Only an expectation to check a read against, never an answer, so its age does not
  // matter while the key is held (any change of the text forgets the window).
  struct Tail {
    std::string utf8;
    int length = 0;
    bool toEnd = false;  // nothing follows it in the field
  };
  std::optional<Tail> tailAfter(AtspiAccessible* object, int position);

  // The text of [start, end) in native offsets from the window, when it holds it.
  std::optional<std::u16string> fromWindow(AtspiAccessible* object, int start, int end);

  // The window's text is known to end at `position`, its end.
  void windowEndsAt(AtspiAccessible* object, int position);

  void forgetText(AtspiAccessible* object);
};

}  // namespace kavrin::linux_desktop
