// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"

namespace kavrin {

namespace platform {
class FocusedField;
class Layouts;
class PreferencesDomain;
class PreferencesDomainFactory;
}  // namespace platform

class AutostartService;

// The single store of what the user chooses and of the status the user sees. Choices
// persist in the application's preferences domain; every value is a Qt property with a
// change signal, so views redraw and the delegate reacts when something changes.
//
// Main thread only. Status properties that the periodic refresh writes change (and
// announce a change) only when their value really differs.
class AppSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList selectedLanguages READ selectedLanguageCodes WRITE setSelectedLanguageCodes
                 NOTIFY selectedLanguagesChanged)
  Q_PROPERTY(
      QString selectedLanguageSummary READ selectedLanguageSummary NOTIFY selectedLanguagesChanged)
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
  Q_PROPERTY(
      QString activeInputLanguage READ activeInputLanguageCode NOTIFY activeInputLanguageChanged)
  Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY soundEnabledChanged)
  Q_PROPERTY(
      bool searchEnabled READ searchEnabled WRITE setSearchEnabled NOTIFY searchEnabledChanged)
  Q_PROPERTY(QString soundName READ soundName WRITE setSoundName NOTIFY soundNameChanged)
  // The personal-word texts, keyed by language code ("en", "ru", ...), every language of
  // the language table. Writing a map changes the languages it names.
  Q_PROPERTY(
      QVariantMap customTexts READ customTexts WRITE setCustomTexts NOTIFY customTextsChanged)
  Q_PROPERTY(QStringList excludedAppIDs READ excludedAppIDs WRITE setExcludedAppIDs NOTIFY
                 excludedAppIDsChanged)
  Q_PROPERTY(bool onboardingComplete READ onboardingComplete WRITE setOnboardingComplete NOTIFY
                 onboardingCompleteChanged)
  Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityGrantedChanged)
  Q_PROPERTY(bool layoutsReady READ layoutsReady NOTIFY layoutsReadyChanged)
  // The codes of the selected languages without a keyboard layout ("DE"), empty when none.
  Q_PROPERTY(QString missingLayoutSummary READ missingLayoutSummary NOTIFY layoutsReadyChanged)
  Q_PROPERTY(qint64 correctionsToday READ correctionsToday NOTIFY correctionsTodayChanged)
  Q_PROPERTY(qint64 totalCorrections READ totalCorrections NOTIFY totalCorrectionsChanged)
  Q_PROPERTY(qint64 daysActive READ daysActive NOTIFY daysActiveChanged)
  Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
  // Empty text when there is no error / no issue.
  Q_PROPERTY(QString autostartError READ autostartErrorText NOTIFY autostartErrorChanged)
  Q_PROPERTY(bool monitorRunning READ monitorRunning NOTIFY monitorRunningChanged)
  Q_PROPERTY(QString monitorIssue READ monitorIssueText NOTIFY monitorIssueChanged)
  // False while another program owns the quick-search shortcut (correction runs without it).
  Q_PROPERTY(bool searchShortcutAvailable READ searchShortcutAvailable NOTIFY
                 searchShortcutAvailableChanged)
  // False while another program owns the selection conversion's shortcut (Shift+Pause).
  Q_PROPERTY(bool selectionShortcutAvailable READ selectionShortcutAvailable NOTIFY
                 selectionShortcutAvailableChanged)
  // The undo key ("Pause"; empty: off) and whether taking a correction back with it adds
  // the typed word to the personal words.
  Q_PROPERTY(
      QString undoShortcut READ undoShortcut WRITE setUndoShortcut NOTIFY undoShortcutChanged)
  Q_PROPERTY(
      bool learnFromUndo READ learnFromUndo WRITE setLearnFromUndo NOTIFY learnFromUndoChanged)
  // The text assistant asks a model server of this computer instead of starting the
  // runner, at this address, for this model (empty: the one the server serves).
  Q_PROPERTY(bool assistantUsesServer READ assistantUsesServer WRITE setAssistantUsesServer NOTIFY
                 assistantChanged)
  Q_PROPERTY(QString assistantServerAddress READ assistantServerAddress WRITE
                 setAssistantServerAddress NOTIFY assistantChanged)
  Q_PROPERTY(QString assistantServerModel READ assistantServerModel WRITE setAssistantServerModel
                 NOTIFY assistantChanged)
  // Where the runner and the model are looked for, the home folder written "~".
  Q_PROPERTY(QString assistantDirectory READ assistantDirectory CONSTANT)
  Q_PROPERTY(QString layoutSwitch READ layoutSwitch NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(bool waylandSession READ waylandSession NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(bool noX11Display READ noX11Display NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(
      bool layoutExtensionOffered READ layoutExtensionOffered NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(bool inputSourceOffered READ inputSourceOffered NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(bool inputSourceAdded READ inputSourceAdded NOTIFY desktopIntegrationChanged)
  Q_PROPERTY(bool inputSourceSelected READ inputSourceSelected NOTIFY desktopIntegrationChanged)
  // Empty while the settings reach the disk; otherwise what the user is told: that the
  // settings cannot be saved, where and why (they are kept and written once it works).
  Q_PROPERTY(QString settingsIssue READ settingsIssueText NOTIFY settingsIssueChanged)

 public:
  // The desktop around the application, as the dashboard shows it.
  struct DesktopIntegration {
    // How a layout is selected: "xkb", "kde", "gnome-extension", "gnome-shortcut".
    QString layoutSwitch = QStringLiteral("xkb");
    // A Wayland session: the typing monitor reaches only X11 windows there.
    bool waylandSession = false;
    // No X display at all: the typing monitor is off, only the input method corrects.
    bool noX11Display = false;
    // GNOME Shell with Kavrin's extension installed but not answering: it may be enabled.
    bool layoutExtensionOffered = false;
    // The desktop's input sources can take Kavrin's input method from here (GNOME).
    bool inputSourceOffered = false;
    bool inputSourceAdded = false;
    // The input method is the one IBus types with now.
    bool inputSourceSelected = false;
    bool operator==(const DesktopIntegration&) const = default;
  };
  // What the desktop can do for the dashboard; every member may be left empty.
  struct DesktopActions {
    std::function<DesktopIntegration()> read;
    // Each asks the desktop and answers whether it took.
    std::function<bool()> enableLayoutExtension;
    std::function<bool()> addInputSource;
  };

  // What the store reads and writes. Everything must outlive the store.
  struct Services {
    // Opens the application's standard domain ("app.kavrin") once, at creation, and the
    // suite shared with other processes ("app.kavrin.shared") on every use.
    platform::PreferencesDomainFactory& preferences;
    platform::FocusedField& accessibility;
    platform::Layouts& layouts;
    AutostartService& autostart;
    // The current moment in the user's time zone; days are counted in that zone's
    // calendar. Empty means the system clock in local time.
    std::function<QDateTime()> now = {};
    DesktopActions desktop = {};
  };

  explicit AppSettings(Services services, QObject* parent = nullptr);
  ~AppSettings() override;

  // --- choices -------------------------------------------------------------------
  const LanguageSet& selectedLanguages() const { return selectedLanguages_; }
  void setSelectedLanguages(const LanguageSet& languages);
  QStringList selectedLanguageCodes() const;
  // Unknown codes are ignored.
  void setSelectedLanguageCodes(const QStringList& codes);

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool soundEnabled() const { return soundEnabled_; }
  void setSoundEnabled(bool value);
  bool searchEnabled() const { return searchEnabled_; }
  void setSearchEnabled(bool value);
  QString soundName() const { return soundName_; }
  void setSoundName(const QString& value);
  QString undoShortcut() const { return undoShortcut_; }
  void setUndoShortcut(const QString& value);
  // Whether the undo key is on: the one key it can be is Pause.
  bool undoKeyEnabled() const;
  bool learnFromUndo() const { return learnFromUndo_; }
  void setLearnFromUndo(bool value);
  bool assistantUsesServer() const { return assistantUsesServer_; }
  void setAssistantUsesServer(bool value);
  QString assistantServerAddress() const { return assistantServerAddress_; }
  void setAssistantServerAddress(const QString& value);
  QString assistantServerModel() const { return assistantServerModel_; }
  void setAssistantServerModel(const QString& value);
  static QString assistantDirectory();

  // One language's personal-word text, as typed; stored under "custom<Name>Text" with the
  // language's English name ("customEnglishText", "customUkrainianText").
  QString customText(KeyboardLanguage language) const;
  void setCustomText(KeyboardLanguage language, const QString& text);
  // The same by code; an unknown code reads as empty and writes nothing.
  Q_INVOKABLE QString customTextFor(const QString& code) const;
  Q_INVOKABLE void setCustomTextFor(const QString& code, const QString& text);
  QVariantMap customTexts() const;
  // Unknown codes are ignored; languages the map does not name keep their text.
  void setCustomTexts(const QVariantMap& texts);
  // The key of a language's text in the settings file.
  static std::string customTextKey(KeyboardLanguage language);

  // The parsed personal words of one language.
  const std::set<std::u16string>& customWords(KeyboardLanguage language) const;
  // Every language, empty sets included.
  CustomWords customWordsByLanguage() const;
  // Appends one word to the language's personal words; false when it is one already or
  // is no personal word of that language (see CustomVocabulary).
  bool addCustomWord(KeyboardLanguage language, const std::u16string& word);

  QStringList excludedAppIDs() const { return excludedAppIDs_; }
  void setExcludedAppIDs(const QStringList& identifiers);
  Q_INVOKABLE void addExcludedApp(const QString& identifier);
  Q_INVOKABLE void removeExcludedApp(const QString& identifier);

  bool onboardingComplete() const { return onboardingComplete_; }
  void setOnboardingComplete(bool value);

  // Adds or removes one language; never goes below two selected languages.
  void setLanguage(KeyboardLanguage language, bool enabled);
  Q_INVOKABLE void setLanguage(const QString& code, bool enabled);

  // --- status --------------------------------------------------------------------
  KeyboardLanguage activeInputLanguage() const { return activeInputLanguage_; }
  QString activeInputLanguageCode() const;
  bool accessibilityGranted() const { return accessibilityGranted_; }
  // Correction can run: at least two of the selected languages have a keyboard layout.
  bool layoutsReady() const { return layoutsReady_; }
  // The selected languages that have a keyboard layout: the ones correction runs between.
  const LanguageSet& usableLanguages() const { return usableLanguages_; }
  QString missingLayoutSummary() const;
  std::int64_t correctionsToday() const { return correctionsToday_; }
  std::int64_t totalCorrections() const { return totalCorrections_; }
  std::int64_t daysActive() const { return daysActive_; }
  bool launchAtLogin() const { return launchAtLogin_; }
  const std::optional<QString>& autostartError() const { return autostartError_; }
  QString autostartErrorText() const { return autostartError_.value_or(QString()); }
  bool monitorRunning() const { return monitorRunning_; }
  const std::optional<QString>& monitorIssue() const { return monitorIssue_; }
  QString monitorIssueText() const { return monitorIssue_.value_or(QString()); }
  bool searchShortcutAvailable() const { return searchShortcutAvailable_; }
  bool selectionShortcutAvailable() const { return selectionShortcutAvailable_; }
  const DesktopIntegration& desktopIntegration() const { return desktop_; }
  QString layoutSwitch() const { return desktop_.layoutSwitch; }
  bool waylandSession() const { return desktop_.waylandSession; }
  bool noX11Display() const { return desktop_.noX11Display; }
  bool layoutExtensionOffered() const { return desktop_.layoutExtensionOffered; }
  bool inputSourceOffered() const { return desktop_.inputSourceOffered; }
  bool inputSourceAdded() const { return desktop_.inputSourceAdded; }
  bool inputSourceSelected() const { return desktop_.inputSourceSelected; }
  const std::optional<QString>& settingsIssue() const { return settingsIssue_; }
  QString settingsIssueText() const { return settingsIssue_.value_or(QString()); }

  // "EN · RU": the selected codes in the fixed language order.
  QString selectedLanguageSummary() const;

  // --- operations ----------------------------------------------------------------
  Q_INVOKABLE void recordCorrection() { recordCorrections(1); }
  // Several corrections counted at once (a burst of conversions through the bus).
  void recordCorrections(std::int64_t count);
  void refreshActiveInputLanguage();
  // Only English and Russian; selects the layout when it is not the current one.
  void setActiveInputLanguage(KeyboardLanguage language);
  Q_INVOKABLE void setActiveInputLanguage(const QString& code);
  Q_INVOKABLE void refreshSystemStatus();
  // Reads the choices and counters again from the stored domain (after a change made
  // from outside) and announces what differs; nothing is written.
  void reloadStoredValues();
  // Writes whatever the store keeps waiting (at exit); false when something stays unsaved.
  bool flushStore();
  void updateMonitorStatus(bool running, const std::optional<QString>& issue);
  void updateSearchShortcutAvailable(bool available);
  void updateSelectionShortcutAvailable(bool available);
  Q_INVOKABLE void setLaunchAtLogin(bool enabled);
  // The user agreed: enables Kavrin's GNOME Shell extension, which selects layouts there.
  Q_INVOKABLE bool enableLayoutExtension();
  // Adds Kavrin's input method to the desktop's input sources.
  Q_INVOKABLE bool addInputSource();
  void refreshDesktopIntegration();
  // Replaces the desktop's answers (a test's desktop) and reads them at once.
  void setDesktopActions(DesktopActions actions);

  // The languages used when nothing usable is stored.
  static LanguageSet defaultLanguages();
  // What a stored language list means: unknown codes are dropped; when fewer than two
  // known languages remain, English and Russian are added to the one that is left.
  static LanguageSet sanitizedLanguages(const QStringList& codes);

 signals:
  void selectedLanguagesChanged();
  void enabledChanged();
  void activeInputLanguageChanged();
  void soundEnabledChanged();
  void searchEnabledChanged();
  void soundNameChanged();
  // One signal for every language's text: `customTexts` changed.
  void customTextsChanged();
  void excludedAppIDsChanged();
  void onboardingCompleteChanged();
  void accessibilityGrantedChanged();
  void layoutsReadyChanged();
  void correctionsTodayChanged();
  void totalCorrectionsChanged();
  void daysActiveChanged();
  void launchAtLoginChanged();
  void autostartErrorChanged();
  void monitorRunningChanged();
  void monitorIssueChanged();
  void searchShortcutAvailableChanged();
  void desktopIntegrationChanged();
  void selectionShortcutAvailableChanged();
  void undoShortcutChanged();
  void learnFromUndoChanged();
  void assistantChanged();
  void settingsIssueChanged();

 private:
  QDateTime now() const;
  QDateTime startOfToday() const;
  double startOfTodaySeconds() const;
  void resetDailyCountIfNeeded();
  void refreshUsageDays();
  void writeSelectedLanguages();
  void writeSharedWords(KeyboardLanguage language);
  void writeActiveLanguage(KeyboardLanguage language);
  void assignActiveInputLanguage(KeyboardLanguage language);
  void assignCorrectionsToday(std::int64_t value);
  void assignTotalCorrections(std::int64_t value);
  void assignLaunchAtLogin(bool value);
  void assignAutostartError(const std::optional<QString>& value);
  void refreshSettingsIssue();

  // A choice the user makes: stored and written on every assignment (the write runs
  // once the member holds the new value), announced only when it differs.
  template <typename T, typename Write>
  void assignChoice(T& member, const T& value, void (AppSettings::*changed)(), Write write) {
    const bool differs = !(member == value);
    member = value;
    write();
    if (differs) (this->*changed)();
  }
  // A status value: assigned and announced only when it differs, so the periodic
  // refresh wakes no observer for nothing.
  template <typename T>
  void assignStatus(T& member, const T& value, void (AppSettings::*changed)()) {
    if (member == value) return;
    member = value;
    (this->*changed)();
  }

  Services services_;
  std::shared_ptr<platform::PreferencesDomain> defaults_;
  std::set<std::u16string> customWords_[kKeyboardLanguageCount];

  LanguageSet selectedLanguages_;
  bool enabled_ = false;
  KeyboardLanguage activeInputLanguage_ = KeyboardLanguage::russian;
  bool soundEnabled_ = false;
  bool searchEnabled_ = true;
  QString soundName_;
  QString customTexts_[kKeyboardLanguageCount];
  QStringList excludedAppIDs_;
  bool onboardingComplete_ = false;
  bool accessibilityGranted_ = false;
  bool layoutsReady_ = false;
  LanguageSet usableLanguages_;
  QString missingLayouts_;
  std::int64_t correctionsToday_ = 0;
  std::int64_t totalCorrections_ = 0;
  std::int64_t daysActive_ = 1;
  bool launchAtLogin_ = false;
  std::optional<QString> autostartError_;
  bool monitorRunning_ = false;
  std::optional<QString> monitorIssue_;
  bool searchShortcutAvailable_ = true;
  bool selectionShortcutAvailable_ = true;
  QString undoShortcut_;
  bool assistantUsesServer_ = false;
  QString assistantServerAddress_;
  QString assistantServerModel_;
  bool learnFromUndo_ = true;
  DesktopIntegration desktop_;
  std::optional<QString> settingsIssue_;
  int outsideChangesObserver_ = 0;
};

}  // namespace kavrin
