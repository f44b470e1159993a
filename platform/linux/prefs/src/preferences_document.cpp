// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of one preferences domain. Kept apart from the file handling so that
// the parser can be exercised on any input by itself.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "kavrin/linux/json_preferences.h"

namespace kavrin::linux_desktop {
namespace {

using nlohmann::json;
using platform::PreferenceDate;
using platform::PreferenceValue;

constexpr int kFormat = 1;
// The document is three levels deep; anything much deeper is not ours, and refusing it
// before parsing keeps hostile nesting away from the parser.
constexpr int kMaximumDepth = 8;

bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

// A number too large for a double fails the whole parse; such a number in place of a
// value is written as null instead, so that only its entry is lost. Everything else,
// strings included, is copied as it is.
std::string withoutOverflowingNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (inString) {
      out += c;
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
    const std::string_view token = text.substr(i, end - i);
    double value = 0;
    const auto [next, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    bool overflow = false;
    if (error == std::errc::result_out_of_range) {
      // Out of range one way or the other: too large when the decimal exponent is positive.
      std::string_view digits = token.substr(token[0] == '-' ? 1 : 0);
      const std::size_t e = digits.find_first_of("eE");
      std::string_view mantissa = digits.substr(0, e);
      long exponent = 0;
      if (e != std::string_view::npos) {
        std::string_view power = digits.substr(e + 1);
        if (!power.empty() && power[0] == '+') power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
      }
      const std::size_t firstDigit = mantissa.find_first_not_of("0.");
      const std::size_t point = mantissa.find('.');
      const long whole =
          static_cast<long>(point == std::string_view::npos ? mantissa.size() : point);
      const long leading = firstDigit == std::string_view::npos ? 0 : static_cast<long>(firstDigit);
      overflow = firstDigit != std::string_view::npos && whole - leading + exponent > 0;
    }
    out += overflow ? std::string_view("null") : token;
    i = end;
  }
  return out;
}

std::optional<std::int64_t> asInt64(const json& j) {
  if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<std::int64_t>();
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
  }
  return std::nullopt;
}

std::optional<double> asDouble(const json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<double>::infinity();
    if (s == "-inf") return -std::numeric_limits<double>::infinity();
  }
  return std::nullopt;
}

// One {"<type>": <value>} entry.
std::optional<PreferenceValue> decode(const json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  const auto first = entry.begin();
  const std::string& type = first.key();
  const json& v = first.value();
  if (type == "boolean") {
    if (v.is_boolean()) return PreferenceValue(v.get<bool>());
  } else if (type == "integer") {
    if (auto i = asInt64(v)) return PreferenceValue(*i);
  } else if (type == "double") {
    if (auto d = asDouble(v)) return PreferenceValue(*d);
  } else if (type == "text") {
    if (v.is_string()) return PreferenceValue(v.get<std::string>());
  } else if (type == "textArray") {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(v.size());
    for (const auto& item : v) {
      if (!item.is_string()) return std::nullopt;
      texts.push_back(item.get<std::string>());
    }
    return PreferenceValue(std::move(texts));
  } else if (type == "date") {
    if (auto ns = asInt64(v)) {
      const auto since =
          std::chrono::duration_cast<PreferenceDate::duration>(std::chrono::nanoseconds(*ns));
      return PreferenceValue(PreferenceDate(since));
    }
  }
  return std::nullopt;
}

json encode(const PreferenceValue& value) {
  struct Encoder {
    json operator()(bool b) const { return {{"boolean", b}}; }
    json operator()(std::int64_t i) const { return {{"integer", i}}; }
    json operator()(double d) const {
      if (std::isnan(d)) return {{"double", "nan"}};
      if (std::isinf(d)) return {{"double", d > 0 ? "inf" : "-inf"}};
      return {{"double", d}};
    }
    json operator()(const std::string& s) const { return {{"text", s}}; }
    json operator()(const std::vector<std::string>& a) const { return {{"textArray", a}}; }
    json operator()(PreferenceDate t) const {
      const auto ns =
          std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
      return {{"date", static_cast<std::int64_t>(ns)}};
    }
  };
  return std::visit(Encoder{}, value);
}

}  // namespace

std::optional<PreferenceMap> parsePreferencesDocument(std::string_view text, bool* dropped) {
  if (dropped) *dropped = false;
  if (text.size() > kMaximumPreferencesFileSize) return std::nullopt;
  if (!nestingWithin(text, kMaximumDepth)) return std::nullopt;
  // No exceptions, no comments: anything that is not plain JSON is not a document.
  json doc = json::parse(text.begin(), text.end(), nullptr, false, false);
  if (doc.is_discarded()) {
    const std::string tamed = withoutOverflowingNumbers(text);
    if (tamed != text) doc = json::parse(tamed.begin(), tamed.end(), nullptr, false, false);
  }
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || *format != kFormat)
    return std::nullopt;
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) return std::nullopt;

  PreferenceMap out;
  for (auto it = values->begin(); it != values->end(); ++it) {
    const std::string& key = it.key();
    auto value = decode(it.value());
    // An entry we cannot read is left out, and the caller is told, so that it can keep
    // the file as it was before anything rewrites it without the entry.
    if (!value) {
      if (dropped) *dropped = true;
      continue;
    }
    out.insert_or_assign(key, std::move(*value));
  }
  return out;
}

std::string serializePreferencesDocument(const PreferenceMap& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) entries[key] = encode(value);
  const json doc = {{"format", kFormat}, {"values", std::move(entries)}};
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
  text += '\n';
  return text;
}

}  // namespace kavrin::linux_desktop
