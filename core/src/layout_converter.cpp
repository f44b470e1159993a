#include "kavrin/core/layout_converter.h"

namespace kavrin {

const std::u16string& LayoutConverter::english() {
  static const std::u16string s = u"`qwertyuiop[]asdfghjkl;'zxcvbnm,./";
  return s;
}
const std::u16string& LayoutConverter::russian() {
  static const std::u16string s = u"ёйцукенгшщзхъфывапролджэячсмитьбю.";
  return s;
}
const std::unordered_map<char16_t, char16_t>& LayoutConverter::englishToRussian() {
  static const std::unordered_map<char16_t, char16_t> m;
  return m;
}
const std::unordered_map<char16_t, char16_t>& LayoutConverter::russianToEnglish() {
  static const std::unordered_map<char16_t, char16_t> m;
  return m;
}
std::u16string LayoutConverter::convert(std::u16string_view text, std::optional<LayoutDirection>) {
  return std::u16string(text);
}
std::optional<LayoutDirection> LayoutConverter::inferredDirection(std::u16string_view) {
  return std::nullopt;
}
std::string LayoutConverter::convertUtf8(std::string_view text, std::optional<LayoutDirection>) {
  return std::string(text);
}
std::optional<LayoutDirection> LayoutConverter::inferredDirectionUtf8(std::string_view) {
  return std::nullopt;
}
void LayoutLetterCounter::add(std::string_view) {}
std::size_t LayoutLetterCounter::englishLetters() const { return english_; }
std::size_t LayoutLetterCounter::russianLetters() const { return russian_; }
std::optional<LayoutDirection> LayoutLetterCounter::direction() const { return std::nullopt; }
void LayoutStreamConverter::convert(std::string_view chunk, std::string& out) { out.append(chunk); }
void LayoutStreamConverter::finish(std::string&) {}

}  // namespace kavrin
