#include "kavrin/app/ibus_mode.h"

#include <gio/gio.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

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
// application change the files while the engine runs, so the folder is watched and the
// store read again, on the main loop between keys, when one of its files changed: a key
// never looks at the disk.
class EngineSettingsStore {
 public:
  EngineSettingsStore() {
    if (preferences_.directory()) {
      g_autoptr(GFile) folder = g_file_new_for_path(preferences_.directory()->c_str());
      monitor_ = g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
      if (monitor_) g_signal_connect(monitor_, "changed", G_CALLBACK(&onChanged), this);
    }
  }
  ~EngineSettingsStore() {
    if (monitor_) {
      g_signal_handlers_disconnect_by_data(monitor_, this);
      g_object_unref(monitor_);
    }
  }
  EngineSettingsStore(const EngineSettingsStore&) = delete;
  EngineSettingsStore& operator=(const EngineSettingsStore&) = delete;

  AppSettings& settings() {
    if (!settings_) {
      settings_ = std::make_unique<AppSettings>(
          AppSettings::Services{preferences_, accessibility_, inputSources_, autostart_});
    }
    return *settings_;
  }
  platform::PreferencesDomainFactory& preferences() { return preferences_; }

 private:
  static bool isSettingsFile(GFile* file) {
    if (!file) return false;
    g_autofree char* name = g_file_get_basename(file);
    const std::string prefix(platform::kReverseDNSPrefix);
    return name && (name == prefix + ".json" || name == prefix + ".shared.json");
  }
  static void onChanged(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer data) {
    if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) return;
    if (!isSettingsFile(file) && !isSettingsFile(other)) return;
    auto* self = static_cast<EngineSettingsStore*>(data);
    // Read again now, off the key path (the store reads its files when it is made).
    if (self->settings_) {
      self->settings_.reset();
      self->settings();
    }
  }

  linux_desktop::JsonPreferencesFactory preferences_;
  NoAccessibility accessibility_;
  NoInputSources inputSources_;
  XdgAutostart autostart_;
  std::unique_ptr<AppSettings> settings_;
  GFileMonitor* monitor_ = nullptr;
};

// Counted corrections and the active language reach the files after the key that made
// them, never while it waits: the counts together once every few seconds (and at the
// end), the language as soon as the main loop is idle.
class DeferredWrites {
 public:
  explicit DeferredWrites(EngineSettingsStore& store) : store_(store) {}
  ~DeferredWrites() { flush(); }
  DeferredWrites(const DeferredWrites&) = delete;
  DeferredWrites& operator=(const DeferredWrites&) = delete;

  static constexpr guint kCountsEverySeconds = 2;

  void countCorrection() {
    ++corrections_;
    if (!countsSource_)
      countsSource_ = g_timeout_add_seconds(kCountsEverySeconds, &writeCounts, this);
  }
  void setLanguage(KeyboardLanguage language) {
    language_ = language;
    if (!languageSource_) languageSource_ = g_idle_add(&writeLanguage, this);
  }
  void playSound(std::function<void()> play) {
    sound_ = std::move(play);
    if (!soundSource_) soundSource_ = g_idle_add(&playNow, this);
  }
  void flush() {
    for (guint* source : {&countsSource_, &languageSource_, &soundSource_}) {
      if (*source) g_source_remove(*source);
      *source = 0;
    }
    saveCounts();
    saveLanguage();
  }

 private:
  void saveCounts() {
    if (corrections_ == 0) return;
    AppSettings& settings = store_.settings();
    for (; corrections_ > 0; --corrections_) settings.recordCorrection();
  }
  void saveLanguage() {
    if (!language_) return;
    SharedInputPreferences::setActiveLanguage(store_.preferences(), *language_);
    language_.reset();
  }
  static gboolean writeCounts(gpointer data) {
    auto* self = static_cast<DeferredWrites*>(data);
    self->countsSource_ = 0;
    self->saveCounts();
    return G_SOURCE_REMOVE;
  }
  static gboolean writeLanguage(gpointer data) {
    auto* self = static_cast<DeferredWrites*>(data);
    self->languageSource_ = 0;
    self->saveLanguage();
    return G_SOURCE_REMOVE;
  }
  static gboolean playNow(gpointer data) {
    auto* self = static_cast<DeferredWrites*>(data);
    self->soundSource_ = 0;
    if (self->sound_) std::exchange(self->sound_, nullptr)();
    return G_SOURCE_REMOVE;
  }

  EngineSettingsStore& store_;
  int corrections_ = 0;
  std::optional<KeyboardLanguage> language_;
  std::function<void()> sound_;
  guint countsSource_ = 0;
  guint languageSource_ = 0;
  guint soundSource_ = 0;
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
  DeferredWrites writes(store);
  settings.didCorrect = [&store, &sounds, &writes](bool) {
    writes.countCorrection();
    AppSettings& current = store.settings();
    if (current.soundEnabled()) {
      writes.playSound([&sounds, name = current.soundName()] { sounds.play(name); });
    }
  };

  ibus::EngineServices services{decision, std::move(settings)};
  services.initialLanguage = [&store] {
    const LanguageSet& selected = store.settings().selectedLanguages();
    return selected.empty() ? KeyboardLanguage::english : *selected.begin();
  };
  services.languageChanged = [&writes](KeyboardLanguage language) {
    // Other processes read the active language from the shared suite (English and
    // Russian only).
    if (language == KeyboardLanguage::english || language == KeyboardLanguage::russian) {
      writes.setLanguage(language);
    }
  };
  const int status = ibus::runEngine(std::move(services), std::cerr);
  writes.flush();
  return status;
}

}  // namespace kavrin
