// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/ibus_mode.h"

#include <gio/gio.h>

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/ibus/ibus_engine.h"
#include "kavrin/linux/buffered_preferences.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/monitor/word_decision.h"
#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/identity.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/shared_prefs/shared_input_preferences.h"
#include "no_layouts.h"

namespace kavrin {
namespace {

// The engine reads no other application's fields and selects no desktop layout: the
// settings store gets services that answer neutrally.
class NoFocusedField final : public platform::FocusedField {
 public:
  bool accessGranted() override { return false; }
  bool requestAccess() override { return false; }
  platform::Field focused(platform::ProcessID) override { return {}; }
  std::optional<platform::FieldRole> role(const platform::Field&) override { return std::nullopt; }
  bool isEnabled(const platform::Field&) override { return false; }
  bool isSecret(const platform::Field&) override { return false; }
  bool isEditable(const platform::Field&) override { return false; }
  std::optional<platform::TextRange> selection(const platform::Field&) override {
    return std::nullopt;
  }
  std::optional<std::u16string> text(const platform::Field&, platform::TextRange) override {
    return std::nullopt;
  }
  std::optional<std::u16string> wholeText(const platform::Field&) override { return std::nullopt; }
  bool select(const platform::Field&, platform::TextRange) override { return false; }
  bool replaceSelection(const platform::Field&, std::u16string_view) override { return false; }
  bool watchText(const platform::Field&, std::function<void(const platform::Field&)>) override {
    return false;
  }
  void unwatchText() override {}
};

// The settings store as the engine process sees it. Its files are buffered: a change is
// kept in memory at once and written by the store's own thread a little later (counted
// corrections together, every few seconds, and what waits at the end), so a key never
// waits on the disk. The store watches its folder and the settings take in what the
// dashboard or the headless application wrote (their notice is queued on the Qt
// application, whose events run on the engine's GLib main loop).
class EngineSettingsStore {
 public:
  AppSettings& settings() {
    if (!settings_) {
      settings_ = std::make_unique<AppSettings>(
          AppSettings::Services{preferences_, accessibility_, layouts_, autostart_});
    }
    return *settings_;
  }
  platform::PreferencesDomainFactory& preferences() { return preferences_; }

 private:
  linux_desktop::BufferedPreferencesFactory preferences_;
  NoFocusedField accessibility_;
  NoLayouts layouts_;
  XdgAutostart autostart_;
  std::unique_ptr<AppSettings> settings_;
};

// The correction's sound plays once the key's text is sent (it may start a process).
class DeferredSound {
 public:
  ~DeferredSound() {
    if (source_) g_source_remove(source_);
  }
  void play(std::function<void()> sound) {
    sound_ = std::move(sound);
    if (!source_) source_ = g_idle_add(&playNow, this);
  }

 private:
  static gboolean playNow(gpointer data) {
    auto* self = static_cast<DeferredSound*>(data);
    self->source_ = 0;
    if (self->sound_) std::exchange(self->sound_, nullptr)();
    return G_SOURCE_REMOVE;
  }
  std::function<void()> sound_;
  guint source_ = 0;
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
  // The Qt application only carries the settings' queued notices (see above).
  int argc = 1;
  char name[] = "kavrin";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  EngineSettingsStore store;
  linux_desktop::HunspellSpellChecker spellChecker;
  WordDecision decision(spellChecker);
  decision.prepare(store.settings().selectedLanguages());
  SystemSoundPlayer sounds;
  DeferredSound sound;

  ibus::EngineSettings settings;
  settings.isEnabled = [&store] { return store.settings().enabled(); };
  settings.enabledLanguages = [&store] { return store.settings().selectedLanguages(); };
  settings.customWords = [&store] { return store.settings().customWordsByLanguage(); };
  settings.isExcluded = [&store](const std::string& application) {
    return isExcludedApplication(store.settings().excludedAppIDs(), application);
  };
  settings.didCorrect = [&store, &sounds, &sound](bool) {
    AppSettings& current = store.settings();
    current.recordCorrection();
    if (current.soundEnabled()) {
      sound.play([&sounds, soundName = current.soundName()] { sounds.play(soundName); });
    }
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
