#pragma once

// The contract every accessibility and input-source backend keeps: what the typing
// monitor relies on, checked the same way against the simulated desktop and against a
// real one. Only what a real backend can do is asked: read the value, the caret, the
// selection and a range; select and replace text and read it back; find the focused
// element; tell a password field; list, read and select input sources.
//
// Use: include this header in exactly one test file of a test executable, write a
// ContractDesktop for the backend and instantiate both suites with a factory, inside
// namespace kavrin::contract (the macros need the fixture's own namespace):
//
//   INSTANTIATE_TEST_SUITE_P(Sim, AccessibilityContract,
//                            ::testing::Values(ContractBackend{"sim", makeSimDesktop}),
//                            contractBackendName);
//
// The factory builds a desktop whose frontmost application has keyboard focus in a plain,
// single-line, editable text field holding `text` with the caret at `caret` (UTF-16
// units), and whose enabled input sources include an English and a Russian keyboard
// layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/platform/accessibility.h"
#include "kavrin/platform/input_source_service.h"
#include "kavrin/platform/workspace.h"

namespace kavrin::contract {

class ContractDesktop {
 public:
  virtual ~ContractDesktop() = default;
  virtual platform::Accessibility& accessibility() = 0;
  virtual platform::InputSourceService& inputSources() = 0;
  virtual platform::Workspace& workspace() = 0;
  // Lets the applications catch up with what was just done: a real desktop handles its
  // pending events, the simulated one moves its clock on.
  virtual void settle() = 0;
  // Moves the keyboard focus to a password field of the same application; false when
  // the backend has none to offer (the test is then skipped).
  virtual bool focusPasswordField() = 0;
};

using ContractFactory =
    std::function<std::unique_ptr<ContractDesktop>(std::u16string_view text, std::int64_t caret)>;

struct ContractBackend {
  std::string name;
  ContractFactory make;
};

inline void PrintTo(const ContractBackend& backend, std::ostream* os) {
  *os << backend.name;
}

inline std::string contractBackendName(const ::testing::TestParamInfo<ContractBackend>& info) {
  return info.param.name;
}

// What the monitor asks of a field, in the monitor's own terms.
class ContractFixture : public ::testing::TestWithParam<ContractBackend> {
 protected:
  // False when the backend could not build the desktop.
  [[nodiscard]] bool open(std::u16string_view text, std::int64_t caret) {
    desktop_ = GetParam().make(text, caret);
    return desktop_ != nullptr;
  }
  platform::Accessibility& ax() { return desktop_->accessibility(); }
  platform::InputSourceService& sources() { return desktop_->inputSources(); }
  void settle() { desktop_->settle(); }

  // The application element of the frontmost application first, the system-wide one next.
  platform::AXElement focused() {
    std::vector<platform::AXElement> candidates;
    if (auto app = desktop_->workspace().frontmostApplication()) {
      candidates.push_back(ax().createApplication(app->processIdentifier));
    }
    candidates.push_back(ax().createSystemWide());
    for (const auto& candidate : candidates) {
      if (!candidate) continue;
      auto value = ax().copyAttributeValue(candidate, platform::ax::kFocusedUIElement);
      if (value) {
        if (const auto* e = std::get_if<platform::AXElement>(&*value)) return *e;
      }
    }
    return {};
  }

  std::optional<std::u16string> string(const platform::AXElement& e, std::string_view attribute) {
    auto value = ax().copyAttributeValue(e, attribute);
    if (!value) return std::nullopt;
    const auto* s = std::get_if<std::u16string>(&*value);
    return s ? std::optional<std::u16string>(*s) : std::nullopt;
  }

  std::optional<platform::AXRange> selection(const platform::AXElement& e) {
    auto value = ax().copyAttributeValue(e, platform::ax::kSelectedTextRange);
    if (!value) return std::nullopt;
    const auto* r = std::get_if<platform::AXRange>(&*value);
    return r ? std::optional<platform::AXRange>(*r) : std::nullopt;
  }

  std::optional<std::u16string> textOf(const platform::AXElement& e, std::int64_t location,
                                       std::int64_t length) {
    auto value = ax().copyParameterizedAttributeValue(e, platform::ax::kStringForRange,
                                                      platform::AXRange{location, length});
    if (!value) return std::nullopt;
    const auto* s = std::get_if<std::u16string>(&*value);
    return s ? std::optional<std::u16string>(*s) : std::nullopt;
  }

  bool select(const platform::AXElement& e, std::int64_t location, std::int64_t length) {
    return ax().setAttributeValue(e, platform::ax::kSelectedTextRange,
                                  platform::AXRange{location, length});
  }

  std::optional<std::string> sourceLanguage(const platform::InputSource& source) {
    auto languages = sources().inputSourceLanguages(source);
    if (!languages || languages->empty() || !languages->front()) return std::nullopt;
    std::string code = languages->front()->substr(0, 2);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
  }

  std::unique_ptr<ContractDesktop> desktop_;
};

class AccessibilityContract : public ContractFixture {};
class InputSourceContract : public ContractFixture {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AccessibilityContract);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InputSourceContract);

// --- accessibility ------------------------------------------------------------------

TEST_P(AccessibilityContract, TheFocusedElementIsAnEnabledEditableTextField) {
  ASSERT_TRUE(open(u"hello", 5));
  const platform::AXElement field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(focused(), field) << "two reads of the focus must name the same element";
  const auto role = string(field, platform::ax::kRole);
  ASSERT_TRUE(role);
  EXPECT_TRUE(*role == u"AXTextField" || *role == u"AXTextArea" || *role == u"AXSearchField" ||
              *role == u"AXComboBox");
  auto enabled = ax().copyAttributeValue(field, platform::ax::kEnabled);
  if (enabled && std::holds_alternative<bool>(*enabled)) {
    EXPECT_TRUE(std::get<bool>(*enabled));
  }
  EXPECT_EQ(ax().isAttributeSettable(field, platform::ax::kSelectedText),
            std::optional<bool>(true));
}

struct FieldCase {
  std::u16string text;
  std::int64_t caret;
};

TEST_P(AccessibilityContract, ReadsTheValueAndTheCaretInUtf16Units) {
  for (const FieldCase& c : {FieldCase{u"ghbdtn", 6}, FieldCase{u"ghbdtn", 2},
                             FieldCase{u"\U0001F600 ghbdtn", 9}, FieldCase{u"", 0}}) {
    SCOPED_TRACE(static_cast<int>(c.caret));
    ASSERT_TRUE(open(c.text, c.caret));
    const platform::AXElement field = focused();
    ASSERT_TRUE(field);
    EXPECT_EQ(string(field, platform::ax::kValue), std::optional<std::u16string>(c.text));
    EXPECT_EQ(selection(field), (std::optional<platform::AXRange>({c.caret, 0})));
  }
}

TEST_P(AccessibilityContract, ReadsARangeInUtf16Units) {
  ASSERT_TRUE(open(u"\U0001F600 привет", 9));
  const platform::AXElement field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(textOf(field, 3, 6), std::optional<std::u16string>(u"привет"));
  EXPECT_EQ(textOf(field, 0, 2), std::optional<std::u16string>(u"\U0001F600"));
  EXPECT_EQ(textOf(field, 8, 1), std::optional<std::u16string>(u"т"));
  EXPECT_EQ(textOf(field, 2, 1), std::optional<std::u16string>(u" "));
  // After the last character there is nothing to read: no answer or an empty one.
  const auto past = textOf(field, 9, 1);
  EXPECT_TRUE(!past || past->empty());
}

TEST_P(AccessibilityContract, SelectsARangeAndReadsItBack) {
  ASSERT_TRUE(open(u"one two", 7));
  const platform::AXElement field = focused();
  ASSERT_TRUE(field);
  ASSERT_TRUE(select(field, 4, 3));
  settle();
  EXPECT_EQ(selection(field), (std::optional<platform::AXRange>({4, 3})));
  EXPECT_EQ(string(field, platform::ax::kSelectedText), std::optional<std::u16string>(u"two"));
  ASSERT_TRUE(select(field, 2, 0));
  settle();
  EXPECT_EQ(selection(field), (std::optional<platform::AXRange>({2, 0})));
}

TEST_P(AccessibilityContract, ReplacesTheSelectedWordAndPlacesTheCaret) {
  for (const FieldCase& c : {FieldCase{u"xx ghbdtn", 9}, FieldCase{u"\U0001F600ghbdtn", 8}}) {
    SCOPED_TRACE(static_cast<int>(c.caret));
    ASSERT_TRUE(open(c.text, c.caret));
    const platform::AXElement field = focused();
    ASSERT_TRUE(field);
    const std::int64_t start = c.caret - 6;
    ASSERT_TRUE(select(field, start, 6));
    settle();
    ASSERT_EQ(selection(field), (std::optional<platform::AXRange>({start, 6})));
    ASSERT_TRUE(
        ax().setAttributeValue(field, platform::ax::kSelectedText, std::u16string(u"привет")));
    settle();
    EXPECT_EQ(textOf(field, start, 6), std::optional<std::u16string>(u"привет"));
    EXPECT_EQ(string(field, platform::ax::kValue),
              std::optional<std::u16string>(c.text.substr(0, start) + u"привет"));
    ASSERT_TRUE(select(field, c.caret, 0));
    settle();
    EXPECT_EQ(selection(field), (std::optional<platform::AXRange>({c.caret, 0})));
  }
}

TEST_P(AccessibilityContract, APasswordFieldSaysItIsSecure) {
  ASSERT_TRUE(open(u"", 0));
  if (!desktop_->focusPasswordField()) GTEST_SKIP() << "no password field on this backend";
  settle();
  const platform::AXElement field = focused();
  ASSERT_TRUE(field);
  auto subrole = string(field, platform::ax::kSubrole);
  ASSERT_TRUE(subrole);
  std::u16string lower = *subrole;
  for (auto& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  EXPECT_NE(lower.find(u"secure"), std::u16string::npos);
}

// --- input sources ------------------------------------------------------------------

TEST_P(InputSourceContract, ListsEnabledEnglishAndRussianLayouts) {
  ASSERT_TRUE(open(u"", 0));
  auto enabled = sources().createInputSourceList(false);
  ASSERT_TRUE(enabled);
  bool english = false;
  bool russian = false;
  for (const auto& source : *enabled) {
    if (sources().inputSourceType(source) != std::string(platform::kTISTypeKeyboardLayout)) {
      continue;
    }
    EXPECT_TRUE(sources().inputSourceID(source));
    const auto code = sourceLanguage(source);
    english = english || code == "en";
    russian = russian || code == "ru";
  }
  EXPECT_TRUE(english);
  EXPECT_TRUE(russian);
  auto installed = sources().createInputSourceList(true);
  ASSERT_TRUE(installed);
  for (const auto& source : *enabled) {
    const auto id = sources().inputSourceID(source);
    EXPECT_TRUE(std::any_of(installed->begin(), installed->end(), [&](const auto& s) {
      return sources().inputSourceID(s) == id;
    })) << "every enabled source is also installed";
  }
}

TEST_P(InputSourceContract, TheCurrentSourceIsAnEnabledOne) {
  ASSERT_TRUE(open(u"", 0));
  const platform::InputSource current = sources().copyCurrentKeyboardInputSource();
  ASSERT_TRUE(current);
  const auto id = sources().inputSourceID(current);
  ASSERT_TRUE(id);
  auto enabled = sources().createInputSourceList(false);
  ASSERT_TRUE(enabled);
  EXPECT_TRUE(std::any_of(enabled->begin(), enabled->end(),
                          [&](const auto& s) { return sources().inputSourceID(s) == id; }));
}

TEST_P(InputSourceContract, SelectsEveryEnabledLayoutAndReadsItBack) {
  ASSERT_TRUE(open(u"", 0));
  const auto original = sources().inputSourceID(sources().copyCurrentKeyboardInputSource());
  auto enabled = sources().createInputSourceList(false);
  ASSERT_TRUE(enabled);
  platform::InputSource first;
  for (const auto& source : *enabled) {
    if (sources().inputSourceType(source) != std::string(platform::kTISTypeKeyboardLayout)) {
      continue;
    }
    if (!first) first = source;
    ASSERT_TRUE(sources().selectInputSource(source));
    settle();
    EXPECT_EQ(sources().inputSourceID(sources().copyCurrentKeyboardInputSource()),
              sources().inputSourceID(source));
  }
  for (const auto& source : *enabled) {
    if (sources().inputSourceID(source) == original) sources().selectInputSource(source);
  }
  settle();
  EXPECT_EQ(sources().inputSourceID(sources().copyCurrentKeyboardInputSource()), original);
}

}  // namespace kavrin::contract
