// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/app_settings.h"

#include <QDate>
#include <QDir>
#include <QMetaObject>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "kavrin/app/autostart.h"
#include "kavrin/app/local_text_assistant.h"
#include "kavrin/core/custom_vocabulary.h"
#include "kavrin/core/language_table.h"
#include "kavrin/monitor/keyboard_layouts.h"
#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/platform/preferences_domain.h"
#include "kavrin/shared_prefs/shared_input_preferences.h"

namespace kavrin {

namespace {

// The persisted keys: equal to the property names.
constexpr std::string_view kSelectedLanguages = "selectedLanguages";
constexpr std::string_view kEnabled = "enabled";
// Marks a store that has already gone through the switched-off start. While it is missing or false
// the constructor turns correction off, whatever `enabled` holds.
constexpr std::string_view kNativeLayoutFlow = "nativeLayoutFlowV1";
constexpr std::string_view kSoundEnabled = "soundEnabled";
constexpr std::string_view kSearchEnabled = "searchEnabled";
constexpr std::string_view kSoundName = "soundName";
constexpr std::string_view kExcludedAppIDs = "excludedAppIDs";
constexpr std::string_view kOnboardingComplete = "onboardingComplete";
constexpr std::string_view kCorrectionsToday = "correctionsToday";
constexpr std::string_view kTotalCorrections = "totalCorrections";
// Start of the day the daily count belongs to, in seconds since the epoch. Days are compared for
// exact equality, so each writer must compute it the way startOfTodaySeconds() does.
constexpr std::string_view kCorrectionDay = "correctionDay";
constexpr std::string_view kFirstLaunchDay = "firstLaunchDay";
constexpr std::string_view kUndoShortcut = "undoShortcut";
constexpr std::string_view kLearnFromUndo = "learnFromUndo";
// Also the only value that switches the undo key on, see undoKeyEnabled().
constexpr const char* kDefaultUndoShortcut = "Pause";
constexpr std::string_view kAssistantUsesServer = "assistantUsesServer";
constexpr std::string_view kAssistantServerAddress = "assistantServerAddress";
constexpr std::string_view kAssistantServerModel = "assistantServerModel";
// llama-server's own default address.
constexpr const char* kDefaultServerAddress = "http://127.0.0.1:8080";

constexpr const char* kDefaultSoundName = "Pop";

// The arrays of custom texts and words are indexed by this, so a new language needs an enum value
// that stays within their size.
std::size_t indexOf(KeyboardLanguage language) {
  return static_cast<std::size_t>(language);
}

// When the standard domain cannot be opened the program still runs; the choices then
// last only until it quits.
class TransientDomain final : public platform::PreferencesDomain {
 public:
  std::string name() const override { return std::string(platform::kStandardPreferencesDomain); }
  std::optional<platform::PreferenceValue> value(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool set(std::string_view key, platform::PreferenceValue value) override {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
  }
  bool remove(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return true;
  }
  std::vector<std::string> keys() override {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
  }

 private:
  // Taken by each method that touches values_, so calls from different threads cannot meet in the
  // map.
  std::mutex mutex_;
  std::map<std::string, platform::PreferenceValue, std::less<>> values_;
};

// Reads with the conversions of the user-defaults conventions, so a value written by
// hand in a neighbouring type ("enabled": 1, "correctionsToday": "7") still means what
// its writer meant. Anything else reads as absent.
std::optional<bool> readBoolean(platform::PreferencesDomain& domain, std::string_view key) {
  std::optional<platform::PreferenceValue> value = domain.value(key);
  if (!value) return std::nullopt;
  if (auto* b = std::get_if<bool>(&*value)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&*value)) return *i != 0;
  if (auto* d = std::get_if<double>(&*value)) return *d != 0.0;
  // Surrounding spaces and case do not matter: " Yes " is true, "0" is false and "12" is true. A
  // word such as "on" is neither a listed name nor a number and reads as absent, so the caller's
  // default applies.
  if (auto* s = std::get_if<std::string>(&*value)) {
    QString text = QString::fromStdString(*s).trimmed().toLower();
    if (text == QStringLiteral("true") || text == QStringLiteral("yes")) return true;
    if (text == QStringLiteral("false") || text == QStringLiteral("no")) return false;
    bool ok = false;
    qlonglong number = text.toLongLong(&ok);
    if (ok) return number != 0;
  }
  return std::nullopt;
}

std::optional<std::int64_t> readInteger(const std::optional<platform::PreferenceValue>& value) {
  if (!value) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&*value)) return *i;
  if (auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&*value)) {
    // The fraction is dropped toward zero, 7.9 becoming 7. The bound lies just below the largest
    // 64-bit integer, about 9.22e18: converting a larger double, an infinity or a NaN would be
    // undefined behaviour, so these read as absent.
    if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
    return std::nullopt;
  }
  if (auto* s = std::get_if<std::string>(&*value)) {
    bool ok = false;
    // Only whole numbers parse here: "7" gives 7, while "7.5" reads as absent.
    qlonglong number = QString::fromStdString(*s).trimmed().toLongLong(&ok);
    if (ok) return number;
  }
  return std::nullopt;
}

// Unlike in readInteger(), a stored boolean has no meaning as a number here and reads as absent.
std::optional<double> readFloatingPoint(const std::optional<platform::PreferenceValue>& value) {
  if (!value) return std::nullopt;
  if (auto* d = std::get_if<double>(&*value)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&*value)) {
    bool ok = false;
    double number = QString::fromStdString(*s).trimmed().toDouble(&ok);
    if (ok) return number;
  }
  return std::nullopt;
}

std::optional<std::int64_t> readInteger(platform::PreferencesDomain& domain, std::string_view key) {
  return readInteger(domain.value(key));
}

// A value of a whole-domain update.
std::optional<platform::PreferenceValue> valueIn(const platform::PreferenceValues& values,
                                                 std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// A new day starts the daily count again; `values` is the whole stored domain.
void startDayIn(platform::PreferenceValues& values, double today) {
  // A missing or unreadable day compares unequal, so it starts a new day too. Any difference
  // counts, also an earlier day after the clock was set back. For example a stored 86400.0 against
  // today's 172800.0 sets the day to 172800.0 and the count to 0. When the days match, the count
  // stays as it is.
  if (readFloatingPoint(valueIn(values, kCorrectionDay)) == today) return;
  values.insert_or_assign(std::string(kCorrectionDay), platform::PreferenceValue(today));
  values.insert_or_assign(std::string(kCorrectionsToday),
                          platform::PreferenceValue(std::int64_t{0}));
}

std::optional<QString> readText(platform::PreferencesDomain& domain, std::string_view key) {
  std::optional<platform::PreferenceValue> value = domain.value(key);
  if (!value) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*value)) return QString::fromStdString(*s);
  // A number typed without quotes is still accepted as text, so a model name 7 reads as "7". A
  // boolean reads as absent.
  if (auto* i = std::get_if<std::int64_t>(&*value)) return QString::number(*i);
  if (auto* d = std::get_if<double>(&*value)) return QString::number(*d);
  return std::nullopt;
}

std::optional<QStringList> readTextArray(platform::PreferencesDomain& domain,
                                         std::string_view key) {
  std::optional<std::vector<std::string>> array = domain.textArray(key);
  // None stays distinct from an empty list: the caller falls back to its default only for the
  // first.
  if (!array) return std::nullopt;
  QStringList result;
  for (const std::string& item : *array) result << QString::fromStdString(item);
  return result;
}

std::vector<std::string> toStdArray(const QStringList& list) {
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& item : list) result.push_back(item.toStdString());
  return result;
}

// The same calendar day arithmetic in whatever zone the clock reports.
QDateTime startOfDayLike(const QDateTime& reference, QDate day) {
  // Qt::TimeZone and a fixed offset carry data besides the kind of clock, so each has to be passed
  // along; the remaining kinds are fully described by timeSpec(). startOfDay() gives the first
  // moment that exists on that day, which is later than midnight where a clock change skips it.
  switch (reference.timeSpec()) {
    case Qt::TimeZone:
      return day.startOfDay(reference.timeZone());
    case Qt::OffsetFromUTC:
      return day.startOfDay(Qt::OffsetFromUTC, reference.offsetFromUtc());
    default:
      return day.startOfDay(reference.timeSpec());
  }
}

// Puts a stored moment into the clock's zone before its date is taken, since the zone decides the
// date: 22:30 UTC on 1 March is already 2 March at an offset of +3 hours.
QDateTime inZoneOf(const QDateTime& reference, qint64 msecsSinceEpoch) {
  QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
  switch (reference.timeSpec()) {
    case Qt::TimeZone:
      return utc.toTimeZone(reference.timeZone());
    case Qt::OffsetFromUTC:
      return utc.toOffsetFromUtc(reference.offsetFromUtc());
    default:
      return utc.toTimeSpec(reference.timeSpec());
  }
}

platform::PreferenceDate toPreferenceDate(const QDateTime& moment) {
  return platform::PreferenceDate(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

qint64 toMSecs(platform::PreferenceDate date) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

}  // namespace

// --- creation -------------------------------------------------------------------------

AppSettings::AppSettings(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  // 1. The standard domain; every language's word set starts empty.
  defaults_ = services_.preferences.open(platform::kStandardPreferencesDomain);
  // From here on defaults_ is never null, which the rest of the class relies on when it
  // dereferences it.
  if (!defaults_) defaults_ = std::make_shared<TransientDomain>();
  platform::PreferencesDomain& defaults = *defaults_;

  // 2. Status values start neutral (the members' initialisers).

  // 3. The selected languages.
  if (std::optional<QStringList> codes = readTextArray(defaults, kSelectedLanguages)) {
    // The cleaned set is kept in memory only; the stored list changes with the next choice of
    // languages.
    selectedLanguages_ = sanitizedLanguages(*codes);
  } else {
    selectedLanguages_ = defaultLanguages();
  }

  // 4. Correction starts switched off on a fresh installation and on the first start
  // after one that did not know this flag.
  if (readBoolean(defaults, kNativeLayoutFlow).value_or(false)) {
    enabled_ = readBoolean(defaults, kEnabled).value_or(false);
  } else {
    enabled_ = false;
    // `enabled` is written before the marker, so a start cut short between the two goes through
    // this branch again.
    defaults.setBoolean(kEnabled, false);
    defaults.setBoolean(kNativeLayoutFlow, true);
  }

  // 5. The active language as last recorded in the shared suite.
  activeInputLanguage_ = SharedInputPreferences::activeLanguage(services_.preferences);

  // 6. The other choices.
  soundEnabled_ = readBoolean(defaults, kSoundEnabled).value_or(false);
  searchEnabled_ = readBoolean(defaults, kSearchEnabled).value_or(true);
  soundName_ = readText(defaults, kSoundName).value_or(QString::fromLatin1(kDefaultSoundName));
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    customTexts_[indexOf(language)] =
        readText(defaults, customTextKey(language)).value_or(QString());
  }
  excludedAppIDs_ = readTextArray(defaults, kExcludedAppIDs).value_or(QStringList());
  undoShortcut_ =
      readText(defaults, kUndoShortcut).value_or(QString::fromLatin1(kDefaultUndoShortcut));
  learnFromUndo_ = readBoolean(defaults, kLearnFromUndo).value_or(true);
  assistantUsesServer_ = readBoolean(defaults, kAssistantUsesServer).value_or(false);
  assistantServerAddress_ = readText(defaults, kAssistantServerAddress)
                                .value_or(QString::fromLatin1(kDefaultServerAddress));
  assistantServerModel_ = readText(defaults, kAssistantServerModel).value_or(QString());
  onboardingComplete_ = readBoolean(defaults, kOnboardingComplete).value_or(false);

  // 7. The counters; a total older than its key starts from the daily count.
  correctionsToday_ = readInteger(defaults, kCorrectionsToday).value_or(0);
  if (std::optional<std::int64_t> total = readInteger(defaults, kTotalCorrections)) {
    totalCorrections_ = *total;
  } else {
    // Runs before the day check below, so yesterday's count still goes into the total: with a
    // stored daily count of 5 and no total, the total starts at 5 and today's count then drops to
    // 0.
    totalCorrections_ = correctionsToday_;
  }

  // 8. Launch at login, as the desktop sees it.
  launchAtLogin_ = services_.autostart.isEnabled();

  // 9-10. The personal words; English and Russian are shared with other processes.
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    customWords_[indexOf(language)] =
        CustomVocabulary::words(customTexts_[indexOf(language)].toStdU16String(), language);
  }
  // Written at every start, so the shared suite matches the stored texts even where those were
  // changed while the program was not running.
  writeSharedWords(KeyboardLanguage::english);
  writeSharedWords(KeyboardLanguage::russian);

  // 11. Status and day counters.
  refreshSystemStatus();
  // Needs correctionsToday_ already loaded: on an unchanged day it returns without touching the
  // count.
  resetDailyCountIfNeeded();
  refreshUsageDays();

  // 12. A change written into the file from outside (another instance, an edit by hand)
  // is taken in on the main thread; the store tells from its own thread.
  outsideChangesObserver_ = defaults_->observeOutsideChanges([this] {
    QMetaObject::invokeMethod(
        this, [this] { reloadStoredValues(); }, Qt::QueuedConnection);
  });
}

AppSettings::~AppSettings() {
  // After this returns the store calls nothing of ours; queued calls die with the object.
  if (outsideChangesObserver_) defaults_->stopObserving(outsideChangesObserver_);
}

void AppSettings::reloadStoredValues() {
  // Takes values in through assignStatus(), without the write step that the setters pass to
  // assignChoice(), so a change from outside is not sent back to the store.
  platform::PreferencesDomain& defaults = *defaults_;
  // A key that has gone keeps what is known here: the store writes the whole state back.
  auto boolean = [&](std::string_view key, bool& member, void (AppSettings::*changed)()) {
    assignStatus(member, readBoolean(defaults, key).value_or(member), changed);
  };
  if (std::optional<QStringList> codes = readTextArray(defaults, kSelectedLanguages))
    assignStatus(selectedLanguages_, sanitizedLanguages(*codes),
                 &AppSettings::selectedLanguagesChanged);
  boolean(kEnabled, enabled_, &AppSettings::enabledChanged);
  boolean(kSoundEnabled, soundEnabled_, &AppSettings::soundEnabledChanged);
  boolean(kSearchEnabled, searchEnabled_, &AppSettings::searchEnabledChanged);
  boolean(kLearnFromUndo, learnFromUndo_, &AppSettings::learnFromUndoChanged);
  boolean(kOnboardingComplete, onboardingComplete_, &AppSettings::onboardingCompleteChanged);
  assignStatus(soundName_, readText(defaults, kSoundName).value_or(soundName_),
               &AppSettings::soundNameChanged);
  assignStatus(undoShortcut_, readText(defaults, kUndoShortcut).value_or(undoShortcut_),
               &AppSettings::undoShortcutChanged);
  boolean(kAssistantUsesServer, assistantUsesServer_, &AppSettings::assistantChanged);
  assignStatus(assistantServerAddress_,
               readText(defaults, kAssistantServerAddress).value_or(assistantServerAddress_),
               &AppSettings::assistantChanged);
  assignStatus(assistantServerModel_,
               readText(defaults, kAssistantServerModel).value_or(assistantServerModel_),
               &AppSettings::assistantChanged);
  assignStatus(excludedAppIDs_, readTextArray(defaults, kExcludedAppIDs).value_or(excludedAppIDs_),
               &AppSettings::excludedAppIDsChanged);
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    const std::size_t index = indexOf(language);
    std::optional<QString> text = readText(defaults, customTextKey(language));
    if (!text || *text == customTexts_[index]) continue;
    // The words are replaced before the text is announced, so a listener of customTextsChanged
    // that asks for the words gets the new ones.
    customWords_[index] = CustomVocabulary::words(text->toStdU16String(), language);
    assignStatus(customTexts_[index], *text, &AppSettings::customTextsChanged);
  }
  if (std::optional<std::int64_t> daily = readInteger(defaults, kCorrectionsToday))
    assignCorrectionsToday(*daily);
  if (std::optional<std::int64_t> total = readInteger(defaults, kTotalCorrections))
    assignTotalCorrections(*total);
}

bool AppSettings::flushStore() {
  bool stored = defaults_->flush();
  // Both domains are flushed even when the first one fails: flush() stands on the left of &&, so
  // it is called whatever `stored` says. The result is true only when both succeeded. A shared
  // domain that cannot be opened does not count as a failure.
  if (auto shared = services_.preferences.open(platform::kSharedPreferencesDomain))
    stored = shared->flush() && stored;
  // Asked after the flushes, so the message shown reflects their outcome.
  refreshSettingsIssue();
  return stored;
}

void AppSettings::refreshSettingsIssue() {
  std::optional<platform::PreferencesDomain::WriteProblem> problem = defaults_->writeProblem();
  // A problem of the standard domain is shown first; the shared one is asked only when the
  // standard domain has none.
  if (!problem) {
    if (auto shared = services_.preferences.open(platform::kSharedPreferencesDomain))
      problem = shared->writeProblem();
  }
  // Stays empty when neither domain reports a problem, which clears a message shown earlier.
  std::optional<QString> issue;
  if (problem) {
    issue =
        tr("Настройки не сохраняются: %1 (%2). Изменения не потеряны: они будут записаны, "
           "когда запись снова станет возможна.")
            .arg(QString::fromStdString(problem->path), QString::fromStdString(problem->reason));
  }
  assignStatus(settingsIssue_, issue, &AppSettings::settingsIssueChanged);
}

LanguageSet AppSettings::defaultLanguages() {
  return {KeyboardLanguage::english, KeyboardLanguage::russian};
}

LanguageSet AppSettings::sanitizedLanguages(const QStringList& codes) {
  // Unknown codes are dropped. A list that names just one language besides English and Russian
  // ends with that language and the pair, three in all; one that names only English ends as the
  // pair.
  LanguageSet result;
  for (const QString& code : codes) {
    if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString())) {
      result.insert(*language);
    }
  }
  // Fewer than two can never be chosen in the program: fall back to the usual pair and
  // keep the language that was still readable.
  if (result.size() < 2) result.insert({KeyboardLanguage::english, KeyboardLanguage::russian});
  return result;
}

// --- clock ----------------------------------------------------------------------------

QDateTime AppSettings::now() const {
  return services_.now ? services_.now() : QDateTime::currentDateTime();
}

QDateTime AppSettings::startOfToday() const {
  // The clock is read once, so the date and the zone belong to the same moment even when midnight
  // passes in between.
  QDateTime moment = now();
  return startOfDayLike(moment, moment.date());
}

// --- choices --------------------------------------------------------------------------

void AppSettings::setSelectedLanguages(const LanguageSet& languages) {
  // The write step reads selectedLanguages_ itself, so assignChoice() has to store the new set
  // before it calls the step.
  assignChoice(selectedLanguages_, languages, &AppSettings::selectedLanguagesChanged,
               [this] { writeSelectedLanguages(); });
  // The layouts must follow the new selection at once.
  refreshSystemStatus();
}

QStringList AppSettings::selectedLanguageCodes() const {
  QStringList codes;
  for (KeyboardLanguage language : selectedLanguages_) {
    codes << QString::fromLatin1(rawValue(language).data(),
                                 static_cast<qsizetype>(rawValue(language).size()));
  }
  return codes;
}

void AppSettings::setSelectedLanguageCodes(const QStringList& codes) {
  // Codes that name no known language are dropped, and the rest goes on as one set, giving one
  // change and one refresh of the layouts.
  LanguageSet languages;
  for (const QString& code : codes) {
    if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString())) {
      languages.insert(*language);
    }
  }
  setSelectedLanguages(languages);
}

void AppSettings::writeSelectedLanguages() {
  std::vector<std::string> codes;
  for (KeyboardLanguage language : selectedLanguages_) codes.emplace_back(rawValue(language));
  // Sorted by code, so the stored list does not depend on the set's own order.
  std::sort(codes.begin(), codes.end());
  defaults_->setTextArray(kSelectedLanguages, std::move(codes));
}

void AppSettings::setEnabled(bool value) {
  assignChoice(enabled_, value, &AppSettings::enabledChanged,
               [&] { defaults_->setBoolean(kEnabled, value); });
}

void AppSettings::setSoundEnabled(bool value) {
  assignChoice(soundEnabled_, value, &AppSettings::soundEnabledChanged,
               [&] { defaults_->setBoolean(kSoundEnabled, value); });
}

void AppSettings::setSearchEnabled(bool value) {
  assignChoice(searchEnabled_, value, &AppSettings::searchEnabledChanged,
               [&] { defaults_->setBoolean(kSearchEnabled, value); });
}

void AppSettings::setSoundName(const QString& value) {
  assignChoice(soundName_, value, &AppSettings::soundNameChanged,
               [&] { defaults_->setText(kSoundName, value.toStdString()); });
}

void AppSettings::setUndoShortcut(const QString& value) {
  assignChoice(undoShortcut_, value, &AppSettings::undoShortcutChanged,
               [&] { defaults_->setText(kUndoShortcut, value.toStdString()); });
}

// The three assistant choices share the one assistantChanged signal, so a listener has to read all
// of them again.
void AppSettings::setAssistantUsesServer(bool value) {
  assignChoice(assistantUsesServer_, value, &AppSettings::assistantChanged,
               [&] { defaults_->setBoolean(kAssistantUsesServer, value); });
}

void AppSettings::setAssistantServerAddress(const QString& value) {
  assignChoice(assistantServerAddress_, value, &AppSettings::assistantChanged,
               [&] { defaults_->setText(kAssistantServerAddress, value.toStdString()); });
}

void AppSettings::setAssistantServerModel(const QString& value) {
  assignChoice(assistantServerModel_, value, &AppSettings::assistantChanged,
               [&] { defaults_->setText(kAssistantServerModel, value.toStdString()); });
}

QString AppSettings::assistantDirectory() {
  // Shown to the user: the home folder as "~", as a shell would take it.
  QString folder = QDir::cleanPath(LocalTextAssistant::installationDirectory());
  const QString home = QDir::cleanPath(QDir::homePath());
  // The slash keeps a neighbour with the same beginning apart: with the home folder /home/user,
  // /home/user/models becomes ~/models while /home/user2/models stays as it is. Both paths went
  // through cleanPath(), so neither ends in a slash unless it is the root.
  if (folder == home || folder.startsWith(home + QLatin1Char('/')))
    folder = QLatin1Char('~') + folder.mid(home.size());
  return folder;
}

bool AppSettings::undoKeyEnabled() const {
  // Spaces around the name and its case are ignored, so " pause " counts; any other text, an empty
  // one included, switches the undo key off.
  return undoShortcut_.trimmed().compare(QLatin1String(kDefaultUndoShortcut),
                                         Qt::CaseInsensitive) == 0;
}

void AppSettings::setLearnFromUndo(bool value) {
  assignChoice(learnFromUndo_, value, &AppSettings::learnFromUndoChanged,
               [&] { defaults_->setBoolean(kLearnFromUndo, value); });
}

QString AppSettings::customText(KeyboardLanguage language) const {
  return customTexts_[indexOf(language)];
}

std::string AppSettings::customTextKey(KeyboardLanguage language) {
  // The English name is part of the stored key: "Russian" gives "customRussianText". Renaming a
  // language in the table would leave its stored text unread.
  return "custom" + std::string(languageInfo(language).englishName) + "Text";
}

QString AppSettings::customTextFor(const QString& code) const {
  if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString()))
    return customText(*language);
  return {};
}

void AppSettings::setCustomTextFor(const QString& code, const QString& text) {
  if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString()))
    setCustomText(*language, text);
}

QVariantMap AppSettings::customTexts() const {
  QVariantMap texts;
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    const std::string_view code = rawValue(language);
    texts.insert(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())),
                 customTexts_[indexOf(language)]);
  }
  return texts;
}

void AppSettings::setCustomTexts(const QVariantMap& texts) {
  // Languages missing from the map keep their text, and keys that name no language are skipped.
  // Each entry goes through setCustomText() on its own.
  for (auto it = texts.begin(); it != texts.end(); ++it) setCustomTextFor(it.key(), it->toString());
}

void AppSettings::setCustomText(KeyboardLanguage language, const QString& text) {
  std::size_t index = indexOf(language);
  assignChoice(customTexts_[index], text, &AppSettings::customTextsChanged, [&] {
    defaults_->setText(customTextKey(language), text.toStdString());
    // Parsed before the sharing step, because writeSharedWords() sends customWords_ and would
    // otherwise pass on the old words.
    customWords_[index] = CustomVocabulary::words(text.toStdU16String(), language);
    if (language == KeyboardLanguage::english || language == KeyboardLanguage::russian) {
      writeSharedWords(language);
    }
  });
}

void AppSettings::writeSharedWords(KeyboardLanguage language) {
  SharedInputPreferences::setCustomWords(services_.preferences, customWords_[indexOf(language)],
                                         language);
}

const std::set<std::u16string>& AppSettings::customWords(KeyboardLanguage language) const {
  return customWords_[indexOf(language)];
}

CustomWords AppSettings::customWordsByLanguage() const {
  CustomWords words;
  for (KeyboardLanguage language : kAllKeyboardLanguages)
    words[language] = customWords_[indexOf(language)];
  return words;
}

bool AppSettings::addCustomWord(KeyboardLanguage language, const std::u16string& word) {
  // The input has to parse to exactly one word, so an empty text or a list of several is refused.
  // The duplicate check uses the parsed form, the form in which known words are kept.
  const auto parsed = CustomVocabulary::words(word, language);
  if (parsed.size() != 1 || customWords(language).contains(*parsed.begin())) return false;
  // Appends to the user's own text instead of rebuilding it from the word set, so its order and
  // wording stay. Trailing spaces and line ends go first: "alpha, beta" followed by a line end,
  // plus "gamma", gives "alpha, beta, gamma".
  QString text = customText(language);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  if (!text.isEmpty()) text += QStringLiteral(", ");
  text += QString::fromStdU16String(*parsed.begin());
  setCustomText(language, text);
  return true;
}

void AppSettings::setExcludedAppIDs(const QStringList& identifiers) {
  assignChoice(excludedAppIDs_, identifiers, &AppSettings::excludedAppIDsChanged,
               [&] { defaults_->setTextArray(kExcludedAppIDs, toStdArray(excludedAppIDs_)); });
}

void AppSettings::addExcludedApp(const QString& identifier) {
  QString trimmed = identifier.trimmed();
  // Blank and already listed identifiers change nothing. Case matters, as it does when the
  // controller looks an application up.
  if (trimmed.isEmpty() || excludedAppIDs_.contains(trimmed, Qt::CaseSensitive)) return;
  QStringList identifiers = excludedAppIDs_;
  identifiers << trimmed;
  // Kept sorted, so the stored list reads the same however it was built.
  std::sort(identifiers.begin(), identifiers.end());
  setExcludedAppIDs(identifiers);
}

void AppSettings::removeExcludedApp(const QString& identifier) {
  QStringList identifiers = excludedAppIDs_;
  // Takes out exact matches only; an identifier that is not in the list leaves it as it was.
  identifiers.removeAll(identifier);
  setExcludedAppIDs(identifiers);
}

// AppController reads this at each status sync; until it is true the monitor stays off, unless the
// options count onboarding as done.
void AppSettings::setOnboardingComplete(bool value) {
  assignChoice(onboardingComplete_, value, &AppSettings::onboardingCompleteChanged,
               [&] { defaults_->setBoolean(kOnboardingComplete, value); });
}

void AppSettings::setLanguage(KeyboardLanguage language, bool enabled) {
  // Works on a copy, so that setSelectedLanguages() can still compare the new set with the old one
  // and write the change.
  LanguageSet languages = selectedLanguages_;
  if (enabled) {
    languages.insert(language);
  } else {
    // Correction works between languages: never fewer than two.
    if (languages.size() < 3) return;
    languages.erase(language);
  }
  setSelectedLanguages(languages);
}

void AppSettings::setLanguage(const QString& code, bool enabled) {
  if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString())) {
    setLanguage(*language, enabled);
  }
}

QString AppSettings::selectedLanguageSummary() const {
  QStringList codes;
  // Follows the order of kAllKeyboardLanguages, not the order of selection. The short name is
  // passed without a length, so it must end in a null character.
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    if (selectedLanguages_.count(language))
      codes << QString::fromLatin1(shortName(language).data());
  }
  return codes.join(QStringLiteral(" \u00B7 "));
}

QString AppSettings::missingLayoutSummary() const {
  return missingLayouts_;
}

// --- status ---------------------------------------------------------------------------

QString AppSettings::activeInputLanguageCode() const {
  return QString::fromLatin1(rawValue(activeInputLanguage_).data(),
                             static_cast<qsizetype>(rawValue(activeInputLanguage_).size()));
}

void AppSettings::assignActiveInputLanguage(KeyboardLanguage language) {
  assignStatus(activeInputLanguage_, language, &AppSettings::activeInputLanguageChanged);
}

void AppSettings::writeActiveLanguage(KeyboardLanguage language) {
  SharedInputPreferences::setActiveLanguage(services_.preferences, language);
}

void AppSettings::refreshActiveInputLanguage() {
  // Only a keyboard layout says which language is typed; an input method does not.
  if (std::optional<KeyboardLanguage> language =
          KeyboardLayouts(services_.layouts).currentLayoutLanguage()) {
    // Only the member changes; the shared suite is written when the language is chosen through
    // setActiveInputLanguage().
    assignActiveInputLanguage(*language);
  }
}

void AppSettings::setActiveInputLanguage(KeyboardLanguage language) {
  KeyboardLayouts sources(services_.layouts);
  // The layout is already the wanted one, so no switch is asked for and the choice is just
  // recorded. When the current layout names no language the comparison is false and the switch is
  // tried.
  if (sources.currentLayoutLanguage() == language) {
    writeActiveLanguage(language);
    assignActiveInputLanguage(language);
    return;
  }
  // A failed switch records nothing, so neither the shared suite nor the member names a language
  // that was not switched to.
  if (!sources.select(language)) return;
  writeActiveLanguage(language);
  assignActiveInputLanguage(language);
}

void AppSettings::setActiveInputLanguage(const QString& code) {
  if (std::optional<KeyboardLanguage> language = keyboardLanguageFromRaw(code.toStdString())) {
    setActiveInputLanguage(*language);
  }
}

void AppSettings::refreshSystemStatus() {
  bool trusted = services_.accessibility.accessGranted();
  // A selected language without a layout does not stop correction between the others, as
  // long as two are left; the views name the missing one.
  LanguageSet usable =
      KeyboardLayouts(services_.layouts).languagesWithKeyboardLayouts(selectedLanguages_);
  // With three languages selected and one layout missing, two are usable: the flag is true and the
  // missing language goes into missingLayouts_. With two selected and one missing it is false.
  bool layouts = usable.size() >= 2;
  assignStatus(accessibilityGranted_, trusted, &AppSettings::accessibilityGrantedChanged);
  QStringList missing;
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    if (selectedLanguages_.count(language) && !usable.count(language))
      missing << QString::fromLatin1(shortName(language).data());
  }
  const QString missingText = missing.join(QStringLiteral(" \u00B7 "));
  // Compared before the members are overwritten. They then take the new values before
  // layoutsReadyChanged goes out, so its listeners read the new sets.
  const bool changed = usable != usableLanguages_ || missingText != missingLayouts_;
  usableLanguages_ = usable;
  missingLayouts_ = missingText;
  // The ready flag may stay as it was while the missing languages change.
  if (changed && layouts == layoutsReady_) emit layoutsReadyChanged();
  // When the flag itself changes, the signal comes from here and the line above stays silent, so
  // one refresh gives at most one layoutsReadyChanged.
  assignStatus(layoutsReady_, layouts, &AppSettings::layoutsReadyChanged);
  // AppController calls refreshSystemStatus() on its timer, which keeps the desktop state, the day
  // count and the write problem up to date too.
  refreshDesktopIntegration();
  refreshUsageDays();
  refreshSettingsIssue();
}

void AppSettings::refreshDesktopIntegration() {
  if (!services_.desktop.read) return;
  assignStatus(desktop_, services_.desktop.read(), &AppSettings::desktopIntegrationChanged);
}

void AppSettings::setDesktopActions(DesktopActions actions) {
  services_.desktop = std::move(actions);
  refreshDesktopIntegration();
}

bool AppSettings::enableLayoutExtension() {
  // An action that was not set counts as not done.
  const bool done =
      services_.desktop.enableLayoutExtension && services_.desktop.enableLayoutExtension();
  // Read again whatever the outcome, so the shown state is the desktop's own and not assumed from
  // `done`.
  refreshDesktopIntegration();
  return done;
}

bool AppSettings::addInputSource() {
  const bool done = services_.desktop.addInputSource && services_.desktop.addInputSource();
  refreshDesktopIntegration();
  return done;
}

void AppSettings::updateMonitorStatus(bool running, const std::optional<QString>& issue) {
  assignStatus(monitorRunning_, running, &AppSettings::monitorRunningChanged);
  // No issue clears the message of an earlier failure.
  assignStatus(monitorIssue_, issue, &AppSettings::monitorIssueChanged);
}

void AppSettings::updateSearchShortcutAvailable(bool available) {
  assignStatus(searchShortcutAvailable_, available, &AppSettings::searchShortcutAvailableChanged);
}

void AppSettings::updateSelectionShortcutAvailable(bool available) {
  assignStatus(selectionShortcutAvailable_, available,
               &AppSettings::selectionShortcutAvailableChanged);
}

// --- counters -------------------------------------------------------------------------

void AppSettings::assignCorrectionsToday(std::int64_t value) {
  assignStatus(correctionsToday_, value, &AppSettings::correctionsTodayChanged);
}

void AppSettings::assignTotalCorrections(std::int64_t value) {
  assignStatus(totalCorrections_, value, &AppSettings::totalCorrectionsChanged);
}

// The counters are changed where they are stored, in one step with the day check:
// another instance of the program may have counted since this one last looked, and an
// increment of a value remembered here would undo its corrections.
void AppSettings::recordCorrections(std::int64_t count) {
  if (count <= 0) return;
  // Taken outside the step, so a step that runs later still counts for the day the correction was
  // made.
  const double today = startOfTodaySeconds();
  // The change may run again later, on the values then in the file (a store that writes
  // behind): it keeps nothing but copies.
  const std::int64_t knownTotal = totalCorrections_;
  const bool stored =
      defaults_->update([today, knownTotal, count](platform::PreferenceValues& values) {
        // The day check comes first, so the count read next is already zero on a new day. With 9
        // stored from yesterday, a total of 40 and a `count` of 2, the result is 2 and 42.
        startDayIn(values, today);
        std::int64_t storedDaily = readInteger(valueIn(values, kCorrectionsToday)).value_or(0);
        // A total older than its key starts from the daily count, as at creation.
        std::int64_t storedTotal =
            readInteger(valueIn(values, kTotalCorrections)).value_or(knownTotal);
        values.insert_or_assign(std::string(kCorrectionsToday),
                                platform::PreferenceValue(storedDaily + count));
        values.insert_or_assign(std::string(kTotalCorrections),
                                platform::PreferenceValue(storedTotal + count));
      });
  std::optional<std::int64_t> daily, total;
  // Read back instead of added up here, so that corrections counted by another instance show as
  // well.
  if (stored) {
    daily = readInteger(*defaults_, kCorrectionsToday);
    total = readInteger(*defaults_, kTotalCorrections);
  }
  // One missing value sends both numbers down the fallback, so they are built from the same
  // remembered state. With 3 today and 20 in all on an unchanged day, a `count` of 2 gives 5 and
  // 22.
  if (!daily || !total) {
    // The stored values could not even be read: the correction still counts here.
    if (readFloatingPoint(defaults_->value(kCorrectionDay)) != today) assignCorrectionsToday(0);
    daily = correctionsToday_ + count;
    total = totalCorrections_ + count;
  }
  assignCorrectionsToday(*daily);
  assignTotalCorrections(*total);
}

double AppSettings::startOfTodaySeconds() const {
  // Milliseconds divided by 1000 give the same double every time for the same moment, so the
  // stored day can be compared with ==.
  return static_cast<double>(startOfToday().toMSecsSinceEpoch()) / 1000.0;
}

void AppSettings::resetDailyCountIfNeeded() {
  const double today = startOfTodaySeconds();
  if (readFloatingPoint(defaults_->value(kCorrectionDay)) == today) return;
  // The step checks the day once more on the stored values: when another instance has started the
  // day since the line above, its count is kept.
  bool stored =
      defaults_->update([today](platform::PreferenceValues& values) { startDayIn(values, today); });
  // Another instance may have counted today already.
  assignCorrectionsToday(stored ? readInteger(*defaults_, kCorrectionsToday).value_or(0) : 0);
}

void AppSettings::refreshUsageDays() {
  QDateTime moment = now();
  QDate today = moment.date();
  QDate firstDay = today;
  // The first day is stored as a moment, so it is turned into the clock's zone before its date is
  // compared with today's.
  if (std::optional<platform::PreferenceDate> stored = defaults_->date(kFirstLaunchDay)) {
    firstDay = inZoneOf(moment, toMSecs(*stored)).date();
  } else {
    // A stored date is never rewritten; only a missing or unreadable one is.
    defaults_->setDate(kFirstLaunchDay, toPreferenceDate(startOfDayLike(moment, today)));
  }
  // The first day counts as day 1: 1 March and 3 March are two days apart, giving 3. A clock set
  // back before the first day gives zero or less, which is raised to 1.
  std::int64_t days = std::max<std::int64_t>(1, firstDay.daysTo(today) + 1);
  assignStatus(daysActive_, days, &AppSettings::daysActiveChanged);
}

// --- launch at login ------------------------------------------------------------------

void AppSettings::assignLaunchAtLogin(bool value) {
  assignStatus(launchAtLogin_, value, &AppSettings::launchAtLoginChanged);
}

void AppSettings::assignAutostartError(const std::optional<QString>& value) {
  assignStatus(autostartError_, value, &AppSettings::autostartErrorChanged);
}

void AppSettings::setLaunchAtLogin(bool enabled) {
  // The returned text is the reason of a failure; none means success.
  std::optional<QString> failure =
      enabled ? services_.autostart.registerItem() : services_.autostart.unregisterItem();
  if (!failure) {
    assignLaunchAtLogin(enabled);
    assignAutostartError(std::nullopt);
    return;
  }
  // After a failure the desktop is asked, since the attempt may have left the entry in either
  // state.
  assignLaunchAtLogin(services_.autostart.isEnabled());
  assignAutostartError(tr("Не удалось изменить автозапуск: %1").arg(*failure));
}

}  // namespace kavrin
