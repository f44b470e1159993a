// SPDX-License-Identifier: GPL-3.0-or-later
// What the AT-SPI backend keeps while a boundary key is held.
#include "atspi_held_key_caches.h"

#include <algorithm>
#include <limits>

#include "kavrin/base/utf.h"

namespace kavrin::linux_desktop {

// Keeps the text, selection and anchors read from a field for as long as they can answer without
// asking the application again. Entries are filed under a key of bus name and object path, so two
// accessible objects for the same element share them. keepWindow stores a stretch of text around
// the caret, which fromWindow and tailAfter then cut from; anchorFor picks the offset that
// keepPrefix and keptPrefix count from. Most answers are given only while `held` is set, and
// forgetText must follow a change of the text, or old text would be served as current.
std::string busName(AtspiAccessible* object) {
  auto* o = ATSPI_OBJECT(object);
  return o && o->app && o->app->bus_name ? o->app->bus_name : std::string();
}

// Compares the key only and ignores `valid`, so a range outlives forgetSelection(). Before the
// first read the stored key is empty and matches nothing, as keyOf() puts at least a newline in
// each key.
std::optional<std::pair<int, int>> HeldKeyCaches::lastSelection(AtspiAccessible* object) {
  if (knownSelection.key != keyOf(object)) return std::nullopt;
  return knownSelection.range;
}

// The newline keeps the two parts apart: ":1.5" with path "/a" gives ":1.5\n/a". An object with
// neither part still gets a key, the bare newline.
std::string HeldKeyCaches::keyOf(AtspiAccessible* object) {
  auto* o = ATSPI_OBJECT(object);
  std::string key = busName(object);
  key += '\n';
  if (o && o->path) key += o->path;
  return key;
}

HeldKeyCaches::Info& HeldKeyCaches::infoOf(AtspiAccessible* object) {
  // Emptying the map bounds its growth, but it ends the life of references handed out earlier:
  // don't hold an Info& across another call that may get here.
  if (info.size() > 4096) info.clear();
  return info[keyOf(object)];
}

void HeldKeyCaches::keepWindow(AtspiAccessible* object, int start, const std::string& utf8,
                               TextUnit unit, int asked) {
  window.key = keyOf(object);
  window.start = start;
  window.utf16 = unit == TextUnit::utf16;
  window.points = utf::utf8ToUtf32(utf8);
  window.units = utf::utf8ToUtf16(utf8);
  // The end is counted in the toolkit's own unit. A read from 10 with `asked` 20 that brings 5
  // characters ends at 15, and since 15 < 20 the text is taken to stop there.
  window.end = start + static_cast<int>(window.utf16 ? window.units.size() : window.points.size());
  window.toEnd = window.end < asked;
  window.at = g_get_monotonic_time();
  window.valid = true;
  // A code-point read that happens to start at the anchor is also the prefix, which spares a
  // second read for converting offsets.
  if (!window.utf16 && start == infoOf(object).prefixStart) keepPrefix(object, utf8, window.toEnd);
}

int HeldKeyCaches::anchorFor(AtspiAccessible* object, int native) {
  Info& i = infoOf(object);
  // Within one held key the anchor stays put even for a position before it, so offsets already
  // converted keep their meaning; keptPrefix() refuses such a position by its negative length.
  if (held && i.anchorFixed) return i.prefixStart;
  if (native < i.prefixStart || native - i.prefixStart > kAnchorReach) {
    // With the anchor at 0, position 2000 lies more than 1024 after it, so the anchor moves to
    // 2000 - 64 = 1936. Position 30 then lies before it, and the anchor goes back to 0 rather than
    // to -34.
    int anchor = std::max(0, native - kAnchorLead);
    if (anchor != i.prefixStart) {
      i.prefixStart = anchor;
      i.prefixLength = -1;
      i.widePointsBefore = -1;
    }
  }
  if (held) i.anchorFixed = true;
  return i.prefixStart;
}

void HeldKeyCaches::keepPrefix(AtspiAccessible* object, std::string utf8, bool toEnd) {
  if (!held) return;
  Info& i = infoOf(object);
  // A text read to its end passes the length test in keptPrefix() for whatever offset is asked;
  // the count of the characters really held, made there afterwards, still turns down offsets past
  // it.
  i.prefixLength =
      toEnd ? std::numeric_limits<int>::max()
            : static_cast<int>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
  i.prefix = std::move(utf8);
  i.prefixAt = g_get_monotonic_time();
}

std::optional<std::string> HeldKeyCaches::keptPrefix(AtspiAccessible* object, int end) {
  auto it = info.find(keyOf(object));
  if (it == info.end()) return std::nullopt;
  // With the anchor at 100 and "héllo" kept, `end` 103 asks for 3 characters. The cut falls after
  // 4 bytes, since é takes two, and gives "hél". A prefixLength of -1 is below 0 and so fails for
  // each length.
  const int length = end - it->second.prefixStart;
  if (!held || it->second.prefixLength < length || length < 0) return std::nullopt;
  if (g_get_monotonic_time() - it->second.prefixAt > kPrefixValidUs) return std::nullopt;
  const std::string& p = it->second.prefix;
  if (g_utf8_strlen(p.c_str(), static_cast<gssize>(p.size())) < length) return std::nullopt;
  const char* begin = p.c_str();
  const char* cut = g_utf8_offset_to_pointer(begin, length);
  return std::string(begin, cut);
}

std::optional<HeldKeyCaches::Tail> HeldKeyCaches::tailAfter(AtspiAccessible* object, int position) {
  if (!held || !window.valid || window.key != keyOf(object)) return std::nullopt;
  if (position < window.start || position > window.end) return std::nullopt;
  // A window from 10 to 15 holding "hello" gives "llo" with length 3 for position 12.
  auto from = static_cast<std::size_t>(position - window.start);
  Tail tail;
  tail.toEnd = window.toEnd;
  if (window.utf16) {
    std::u16string units = window.units.substr(from);
    // Never half a surrogate pair: the read after the edit would not match it.
    if (!units.empty() && units.back() >= 0xD800 && units.back() < 0xDC00) {
      units.pop_back();
      tail.toEnd = false;
    }
    // The position falls between the halves of a surrogate pair, so the rest can't be written as
    // UTF-8.
    if (!units.empty() && units.front() >= 0xDC00 && units.front() < 0xE000) return std::nullopt;
    tail.length = static_cast<int>(units.size());
    tail.utf8 = utf::utf16ToUtf8(units);
  } else {
    std::u32string points = window.points.substr(from);
    tail.length = static_cast<int>(points.size());
    for (char32_t c : points) utf::appendUtf8(tail.utf8, c);
  }
  // Nothing known after the position and more text may follow: no check at all.
  if (tail.length == 0 && !tail.toEnd) return std::nullopt;
  return tail;
}

std::optional<std::u16string> HeldKeyCaches::fromWindow(AtspiAccessible* object, int start,
                                                        int end) {
  if (!held || !window.valid || g_get_monotonic_time() - window.at > kWindowValidUs) {
    return std::nullopt;
  }
  if (start < window.start || end < start) return std::nullopt;
  // Past the end of the text the toolkit answers what there is: so does the window.
  if (end > window.end) {
    // A window from 10 to 15 that reaches the end of the text answers a request for 12 to 40 with
    // 12 to 15. If more text may follow, the request is refused, as a short answer would pass for
    // the end of the field.
    if (!window.toEnd || start > window.end) return std::nullopt;
    end = window.end;
  }
  // Left until last because building the key costs string work that the number checks often spare.
  if (window.key != keyOf(object)) return std::nullopt;
  auto from = static_cast<std::size_t>(start - window.start);
  auto count = static_cast<std::size_t>(end - start);
  if (window.utf16) return window.units.substr(from, count);
  return utf::utf32ToUtf16(window.points.substr(from, count));
}

// Lets fromWindow() shorten requests that run past the window, and lets tailAfter() answer with an
// empty tail at its end.
void HeldKeyCaches::windowEndsAt(AtspiAccessible* object, int position) {
  if (held && window.valid && window.key == keyOf(object) && window.end == position) {
    window.toEnd = true;
  }
}

void HeldKeyCaches::forgetText(AtspiAccessible* object) {
  auto it = info.find(keyOf(object));
  // Only the kept text is dropped: the anchor stays, so offsets counted from it go on meaning the
  // same.
  if (it != info.end()) it->second.prefixLength = -1;
  // The window and the selection are dropped whichever field they came from, which costs at most
  // one more read.
  window.valid = false;
  knownSelection.valid = false;
}

}  // namespace kavrin::linux_desktop
