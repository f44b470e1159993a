#include "kavrin/app/ibus_mode.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/ibus/ibus_engine.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/json_preferences.h"
#include "kavrin/monitor/word_decision.h"
#include "kavrin/platform/accessibility.h"
#include "kavrin/platform/identity.h"
#include "kavrin/platform/input_source_service.h"
#include "kavrin/shared_prefs/shared_input_preferences.h"
#include "no_input_sources.h"

namespace kavrin {
namespace {

// The engine reads no other application's fields and selects no desktop layout: the
// settings store gets services that answer neutrally.
class NoAccessibility final : public platform::Accessibility {
 public:
  bool isProcessTrusted() override { return false; }
  bool isProcessTrustedWithPrompt(bool) override { return false; }
  platform::AXElement createApplication(platform::ProcessID) override { return {}; }
  platform::AXElement createSystemWide() override { return {}; }
  bool setMessagingTimeout(const platform::AXElement&, double) override { return false; }
  std::optional<platform::AXValue> copyAttributeValue(const platform::AXElement&,
                                                      std::string_view) override {
    return std::nullopt;
  }
  std::optional<platform::AXValue> copyParameterizedAttributeValue(
      const platform::AXElement&, std::string_view, const platform::AXValue&) override {
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> copyAttributeNames(const platform::AXElement&) override {
    return std::nullopt;
  }
  std::optional<bool> isAttributeSettable(const platform::AXElement&, std::string_view) override {
    return std::nullopt;
  }
  bool setAttributeValue(const platform::AXElement&, std::string_view,
                         const platform::AXValue&) override {
    return false;
  }
  platform::AXObserver createObserver(platform::ProcessID, platform::AXObserverCallback) override {
    return {};
  }
  bool addNotification(const platform::AXObserver&, const platform::AXElement&, std::string_view,
                       void*) override {
    return false;
  }
  bool removeNotification(const platform::AXObserver&, const platform::AXElement&,
                          std::string_view) override {
    return false;
  }
  void addObserverToMainRunLoop(const platform::AXObserver&) override {}
  void removeObserverFromMainRunLoop(const platform::AXObserver&) override {}
};

// The settings store as the engine process sees it. The dashboard and the headless
// application change the files while the engine runs, so the store is read again
// whenever one of its files changed since.
class EngineSettingsStore {
 public:
  AppSettings& settings() {
    const auto stamp = filesStamp();
    if (!settings_ || stamp != stamp_) {
      settings_.reset();
      settings_ = std::make_unique<AppSettings>(
          AppSettings::Services{preferences_, accessibility_, inputSources_, autostart_});
      stamp_ = filesStamp();
    }
    return *settings_;
  }
  platform::PreferencesDomainFactory& preferences() { return preferences_; }

 private:
  std::vector<std::filesystem::file_time_type> filesStamp() const {
    std::vector<std::filesystem::file_time_type> stamp;
    if (!preferences_.directory()) return stamp;
    const std::string prefix(platform::kReverseDNSPrefix);
    for (const std::string& name : {prefix + ".json", prefix + ".shared.json"}) {
      std::error_code error;
      stamp.push_back(std::filesystem::last_write_time(*preferences_.directory() / name, error));
    }
    return stamp;
  }

  linux_desktop::JsonPreferencesFactory preferences_;
  NoAccessibility accessibility_;
  NoInputSources inputSources_;
  XdgAutostart autostart_;
  std::unique_ptr<AppSettings> settings_;
  std::vector<std::filesystem::file_time_type> stamp_;
};

// The client's program name against the excluded identifiers: equal, or equal to the
// last part of a reverse-DNS identifier ("gedit" for "org.gnome.gedit"), ignoring case.
bool isExcludedApplication(const QStringList& excluded, const std::string& application) {
  const QString name = QString::fromStdString(application);
  return std::any_of(excluded.begin(), excluded.end(), [&](const QString& identifier) {
    return identifier.compare(name, Qt::CaseInsensitive) == 0 ||
           identifier.section('.', -1).compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

std::optional<int> IbusMode::run(const std::vector<std::string>& args) {
  if (std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--ibus") == args.end()) {
    return std::nullopt;
  }
  EngineSettingsStore store;
  linux_desktop::HunspellSpellChecker spellChecker;
  WordDecision decision(spellChecker);
  decision.prepare(store.settings().selectedLanguages());
  SystemSoundPlayer sounds;

  ibus::EngineSettings settings;
  settings.isEnabled = [&store] { return store.settings().enabled(); };
  settings.enabledLanguages = [&store] { return store.settings().selectedLanguages(); };
  settings.customWords = [&store] { return store.settings().customWordsByLanguage(); };
  settings.isExcluded = [&store](const std::string& application) {
    return isExcludedApplication(store.settings().excludedAppIDs(), application);
  };
  settings.didCorrect = [&store, &sounds](bool) {
    AppSettings& current = store.settings();
    current.recordCorrection();
    if (current.soundEnabled()) sounds.play(current.soundName());
  };

  ibus::EngineServices services{decision, std::move(settings)};
  services.initialLanguage = [&store] {
    const LanguageSet& selected = store.settings().selectedLanguages();
    return selected.empty() ? KeyboardLanguage::english : *selected.begin();
  };
  services.languageChanged = [&store](KeyboardLanguage language) {
    // Other processes read the active language from the shared suite (English and
    // Russian only).
    if (language == KeyboardLanguage::english || language == KeyboardLanguage::russian) {
      SharedInputPreferences::setActiveLanguage(store.preferences(), language);
    }
  };
  return ibus::runEngine(std::move(services), std::cerr);
}

}  // namespace kavrin
