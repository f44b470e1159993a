// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kavrin/core/unicode.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/monitor/monitor_log.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::testing {

inline constexpr const char* kUS = "xkb:us";
inline constexpr const char* kRussian = "xkb:ru";

// A simulated desktop with English and Russian layouts, one ordinary editor and a
// running monitor whose callbacks are counted.
class MonitorFixture : public ::testing::Test {
 public:  // the case tables arrange the fixture from outside
  // The callbacks read the fixture's members when they are called, so a test can change `enabled`,
  // `excluded` or `languages` while the monitor is running.
  MonitorFixture() {
    spell.languages = {"en", "ru"};
    monitor = std::make_unique<EventMonitor>(platform());
    monitor->playSound = [this] { ++sounds; };
    monitor->didCorrect = [this] { ++corrections; };
    monitor->showSearch = [this] { ++searches; };
    monitor->customWords = [this] { return personal; };
    monitor->shouldIgnoreApplication = [this](const std::optional<std::string>& id) {
      // An application without an id is not ignored.
      return id && excluded.contains(*id);
    };
    monitor->isEnabled = [this] { return enabled; };
    monitor->searchEnabled = [this] { return searchOn; };
    monitor->enabledLanguages = [this] { return languages; };
  }
  // The counters and settings are declared after the monitor and would be destroyed before it.
  // Resetting it here ends it while everything its callbacks use is still alive.
  ~MonitorFixture() override { monitor.reset(); }

  // Every line any scenario logged is one of the monitor's fixed lines, at its level.
  void TearDown() override {
    // Built once for the whole test program, since the registry is the same for every test.
    static const std::map<std::string, platform::LogLevel> kLines = [] {
      std::map<std::string, platform::LogLevel> lines;
      for (const auto& line : monitor_log::kAll)
        lines.emplace(std::string(line.message.text()), line.level);
      return lines;
    }();
    for (const auto& line : desktop->logLines()) {
      auto it = kLines.find(line.message);
      // Has to be an ASSERT: the next line dereferences the iterator, which an unknown line leaves
      // at the end of the map.
      ASSERT_NE(it, kLines.end()) << "unexpected log line: " << line.message;
      EXPECT_EQ(static_cast<int>(line.level), static_cast<int>(it->second)) << line.message;
    }
  }

  // Refers to parts of the fixture, so a monitor built from it must not outlive the fixture.
  platform::Platform platform() {
    return {desktop->accessibility(),
            desktop->layouts(),
            desktop->keyGrab(),
            desktop->workspace(),
            spell,
            desktop->mainQueue(),
            desktop->logService()};
  }

  // A focused text area of the editor holding `text`, caret at the end.
  sim::Element& focusedField(std::u16string_view text = u"", bool multiline = true) {
    // Every call adds a new field. Earlier ones stay in the editor and only lose the focus, so
    // their references can still be used.
    sim::Element& field = multiline ? editor.addTextArea(text) : editor.addTextField(text);
    desktop->focus(field);
    return field;
  }

  std::string text(const sim::Element& field) const { return field.textUtf8(); }
  std::string layout() const {
    const auto* current = desktop->currentEntry();
    // An empty string stands for no current layout.
    return current ? current->id : std::string();
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& line : desktop->logLines()) out.push_back(line.message);
    return out;
  }

  // Must be declared before `editor`, whose initialiser already calls it.
  std::unique_ptr<sim::Desktop> desktop = sim::Desktop::standard();
  sim::SimSpellChecker spell;
  sim::App& editor = desktop->addApplication("com.example.editor", "Editor");
  // Held by pointer so that a test can destroy the monitor while the desktop lives on.
  std::unique_ptr<EventMonitor> monitor;

  int sounds = 0;
  int corrections = 0;
  int searches = 0;
  bool enabled = true;
  bool searchOn = true;
  LanguageSet languages{KeyboardLanguage::english, KeyboardLanguage::russian};
  CustomWords personal;
  std::set<std::string> excluded;
};

}  // namespace kavrin::testing
