// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the views, checked on their view models over a real settings store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFutureInterface>
#include <QPromise>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "kavrin/ui/dashboard_model.h"
#include "kavrin/ui/language_model.h"
#include "kavrin/ui/onboarding_model.h"
#include "kavrin/ui/panel_model.h"
#include "kavrin/ui/personal_words_model.h"
#include "kavrin/ui/quick_search_model.h"
#include "kavrin/ui/style_assets.h"
#include "kavrin/ui/text_assistant_model.h"
#include "support/view_test_support.h"

using namespace kavrin;
using namespace kavrin::ui;
using kavrin::ui::testing::ViewFixture;

namespace {

// The first five flags are the state to set up, the rest what the panel must then report. `green`
// is compared with working().
struct StatusCase {
  bool onboarding, access, layouts, enabled, running;
  const char* text;
  bool ready, green;
};

class PanelStatus : public ::testing::TestWithParam<StatusCase> {};

// Puts the store into the row's state first and attaches the panel last, so the panel has to work
// out its status from what it finds, not from change signals.
TEST_P(PanelStatus, FollowsTheFirstRuleThatApplies) {
  const StatusCase& c = GetParam();
  ViewFixture f;
  auto& s = f.settings();
  s.setOnboardingComplete(c.onboarding);
  f.store->desktop().setAccessibilityTrusted(c.access);
  // The two additions come before the removal, so the selection goes from two languages to four
  // and then three and does not fall under two on the way.
  if (!c.layouts) {  // only English of English, German and French has a layout
    s.setLanguage(KeyboardLanguage::german, true);
    s.setLanguage(KeyboardLanguage::french, true);
    s.setLanguage(KeyboardLanguage::russian, false);
  }
  // The trust flag is set on the desktop behind the store; this makes the store read it again.
  s.refreshSystemStatus();
  s.setEnabled(c.enabled);
  s.updateMonitorStatus(c.running, std::nullopt);
  TrayPanelModel panel;
  panel.setSettings(&s);
  EXPECT_EQ(panel.statusText(), QString::fromUtf8(c.text));
  EXPECT_EQ(panel.ready(), c.ready);
  EXPECT_EQ(panel.working(), c.green);
}

// Rows that break several rules at once fix the order: the second breaks them all and still asks
// to finish the setup, the fourth lacks both access and layouts and names access. The last two
// rows show that a paused panel is ready only while the monitor runs. Test names use the row index
// because GoogleTest accepts only ASCII letters, digits and underscores, and the texts are
// Cyrillic.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, PanelStatus,
    ::testing::Values(
        // onboarding unfinished wins over everything
        StatusCase{false, true, true, true, true, "Завершите настройку", false, false},
        StatusCase{false, false, false, false, false, "Завершите настройку", false, false},
        StatusCase{true, false, true, true, true, "Нужен универсальный доступ", false, false},
        StatusCase{true, false, false, true, true, "Нужен универсальный доступ", false, false},
        StatusCase{true, true, false, true, true, "Добавьте выбранные раскладки", false, false},
        StatusCase{true, true, true, true, true, "Работает", true, true},
        StatusCase{true, true, true, true, false, "Запускается", false, false},
        // switched off with everything ready: paused, pink
        StatusCase{true, true, true, false, true, "На паузе", true, false},
        StatusCase{true, true, true, false, false, "На паузе", false, false}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// The fixture starts with access granted, so the monitor's issue shows first. Once access is
// withdrawn the button takes its place and the text must be empty, although the store was not told
// that the issue is over.
TEST(PanelModel, PermissionButtonReplacesTheIssueText) {
  ViewFixture f;
  auto& s = f.settings();
  s.updateMonitorStatus(false, QStringLiteral("Space и Enter заняты другой программой"));
  TrayPanelModel panel;
  panel.setSettings(&s);
  EXPECT_FALSE(panel.showsPermissionButton());
  EXPECT_EQ(panel.issueText(), QStringLiteral("Space и Enter заняты другой программой"));
  f.store->desktop().setAccessibilityTrusted(false);
  s.refreshSystemStatus();
  EXPECT_TRUE(panel.showsPermissionButton());
  EXPECT_EQ(panel.issueText(), QString());
  EXPECT_EQ(panel.summaryLine(), QStringLiteral("EN · RU · локально на компьютере"));
}

// Starts from a store that is switched off, so both calls are real changes, and expects one signal
// for each.
TEST(PanelModel, AnnouncesEveryChangeOfTheStore) {
  ViewFixture f;
  TrayPanelModel panel;
  panel.setSettings(&f.settings());
  int changes = 0;
  QObject::connect(&panel, &SettingsObserver::changed, [&] { ++changes; });
  f.settings().setEnabled(true);
  f.settings().updateMonitorStatus(true, std::nullopt);
  EXPECT_EQ(changes, 2);
}

// `extra` comes on top of the English and Russian that a new store has selected.
struct ChipCase {
  std::vector<KeyboardLanguage> extra;
  bool ruLocked, enLocked;
};

class ChipLocking : public ::testing::TestWithParam<ChipCase> {};

// The model lists two rows here, Russian then English, whatever else is selected. With no extra
// language two are selected and both rows are locked; German makes three, and both are free.
TEST_P(ChipLocking, ASelectedChipIsLockedWhileExactlyTwoAreSelected) {
  ViewFixture f;
  for (KeyboardLanguage l : GetParam().extra) f.settings().setLanguage(l, true);
  LanguageChoiceModel chips;
  chips.setSettings(&f.settings());
  ASSERT_EQ(chips.rowCount(), 2);
  EXPECT_EQ(chips.data(chips.index(0), LanguageChoiceModel::CodeRole).toString(), "ru");
  EXPECT_EQ(chips.data(chips.index(0), LanguageChoiceModel::LabelRole).toString(), "RU");
  EXPECT_EQ(chips.data(chips.index(1), LanguageChoiceModel::NameRole).toString(), "English");
  EXPECT_EQ(chips.data(chips.index(0), LanguageChoiceModel::LockedRole).toBool(),
            GetParam().ruLocked);
  EXPECT_EQ(chips.data(chips.index(1), LanguageChoiceModel::LockedRole).toBool(),
            GetParam().enLocked);
}

INSTANTIATE_TEST_SUITE_P(
    TwoAndThree, ChipLocking,
    ::testing::Values(ChipCase{{}, true, true}, ChipCase{{KeyboardLanguage::german}, false, false},
                      ChipCase{
                          {KeyboardLanguage::french, KeyboardLanguage::spanish}, false, false}),
    [](const auto& info) { return "Extra" + std::to_string(info.index); });

// Covers what the table above cannot: one of the two rows is itself unselected.
TEST(LanguageChoice, ToggleChangesTheStoreAndAnUnselectedRowIsNeverLocked) {
  ViewFixture f;
  auto& s = f.settings();
  s.setLanguage(KeyboardLanguage::german, true);
  // Possible because German was added first: three are selected, so one can go.
  s.setLanguage(KeyboardLanguage::english, false);  // RU · DE remain
  LanguageChoiceModel chips;
  chips.setSettings(&s);
  EXPECT_FALSE(chips.data(chips.index(1), LanguageChoiceModel::LockedRole).toBool());
  // Russian and German are the two that remain, so the Russian row is locked while the unselected
  // English one is free to be added.
  EXPECT_TRUE(chips.data(chips.index(0), LanguageChoiceModel::LockedRole).toBool());
  chips.toggle(0);  // locked: nothing happens
  EXPECT_EQ(s.selectedLanguageSummary(), QStringLiteral("RU · DE"));
  chips.toggle(1);
  // English came back last and is still named first: the summary keeps a fixed order, not the
  // order of selection.
  EXPECT_EQ(s.selectedLanguageSummary(), QStringLiteral("EN · RU · DE"));
  // Activating differs from toggling: it sets the input language and works on the selected Russian
  // row.
  chips.activate(0);
  EXPECT_EQ(s.activeInputLanguage(), KeyboardLanguage::russian);
  EXPECT_TRUE(chips.data(chips.index(0), LanguageChoiceModel::ActiveRole).toBool());
}

// Climbs from the weakest reason to the strongest without clearing the earlier ones. The monitor
// issue set first stays in force to the end, so each later reason has to win over those below it.
TEST(DashboardModel, SetupCardShowsTheFirstMissingPrerequisite) {
  ViewFixture f;
  auto& s = f.settings();
  DashboardModel d;
  d.setSettings(&s);
  EXPECT_FALSE(d.showsSetupCard());  // everything ready, no issue
  s.updateMonitorStatus(false, QStringLiteral("Нет доступа к клавиатуре"));
  EXPECT_EQ(d.setupReason(), DashboardModel::SetupReason::monitorIssue);
  EXPECT_EQ(d.setupText(), QStringLiteral("Нет доступа к клавиатуре"));
  // German without a layout: correction runs between English and Russian; with Russian
  // taken off only English is left, and the card asks for the layouts.
  s.setLanguage(KeyboardLanguage::german, true);
  EXPECT_EQ(d.setupReason(), DashboardModel::SetupReason::monitorIssue);
  s.setLanguage(KeyboardLanguage::russian, false);
  EXPECT_EQ(d.setupReason(), DashboardModel::SetupReason::layouts);
  EXPECT_EQ(
      d.setupText(),
      QStringLiteral("Добавьте выбранные раскладки (EN · DE) в настройках клавиатуры системы."));
  // Access now outranks both the missing layouts and the monitor issue.
  f.store->desktop().setAccessibilityTrusted(false);
  s.refreshSystemStatus();
  EXPECT_EQ(d.setupReason(), DashboardModel::SetupReason::accessibility);
  EXPECT_TRUE(d.setupText().startsWith(QStringLiteral("Разрешите Универсальный доступ")));
}

// The desktop is played by the local `state`, which `read` returns as a copy. Changing `state`
// alone reaches the model only after refreshSystemStatus(); installing the actions or running one
// of them must bring the new state in by itself.
TEST(DashboardModel, DesktopCardSaysHowLayoutsSwitchAndOffersTheExtensionAndTheInputMethod) {
  ViewFixture f;
  auto& s = f.settings();
  DashboardModel d;
  d.setSettings(&s);
  EXPECT_FALSE(d.showsDesktopCard());  // bare X11: nothing to say
  AppSettings::DesktopIntegration state;
  int enabled = 0, added = 0;
  AppSettings::DesktopActions actions;
  actions.read = [&] { return state; };
  // Plays a desktop on which enabling succeeds: the extension now switches layouts and is no
  // longer offered. The model must show both right after the call, with no refresh from the test.
  actions.enableLayoutExtension = [&] {
    ++enabled;
    state.layoutSwitch = QStringLiteral("gnome-extension");
    state.layoutExtensionOffered = false;
    return true;
  };
  // Adding the source does not select it, so the text first asks the user to choose it; the
  // selected state is set separately further down.
  actions.addInputSource = [&] {
    ++added;
    state.inputSourceAdded = true;
    return true;
  };
  state.layoutSwitch = QStringLiteral("gnome-shortcut");
  state.layoutExtensionOffered = true;
  // The fields of `state` are filled in before this call, which makes the store read them at once.
  s.setDesktopActions(actions);
  EXPECT_TRUE(d.showsDesktopCard());
  EXPECT_TRUE(d.layoutSwitchText().contains(QStringLiteral("Super+Пробел")));
  EXPECT_TRUE(d.canEnableLayoutExtension());
  EXPECT_TRUE(d.inputMethodText().isEmpty());  // X11: the monitor reaches every window
  EXPECT_TRUE(d.enableLayoutExtension());
  EXPECT_EQ(enabled, 1);
  EXPECT_FALSE(d.canEnableLayoutExtension());
  EXPECT_TRUE(d.layoutSwitchText().contains(QStringLiteral("расширение Kavrin")));

  // The same desktop now reports a Wayland session, which brings up the input method text that was
  // empty under X11.
  state.waylandSession = true;
  state.inputSourceOffered = true;
  s.refreshSystemStatus();
  EXPECT_TRUE(d.inputMethodText().startsWith(QStringLiteral("Сеанс Wayland")));
  EXPECT_TRUE(d.canAddInputSource());
  EXPECT_TRUE(d.addInputSource());
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(d.canAddInputSource());
  EXPECT_TRUE(d.inputMethodText().contains(QStringLiteral("выберите его")));
  state.inputSourceSelected = true;
  s.refreshSystemStatus();
  EXPECT_TRUE(d.inputMethodText().contains(QStringLiteral("сейчас выбран")));

  // KDE on Wayland: the steps, no button.
  state = AppSettings::DesktopIntegration{};
  state.layoutSwitch = QStringLiteral("kde");
  state.waylandSession = true;
  s.refreshSystemStatus();
  EXPECT_FALSE(d.canAddInputSource());
  EXPECT_TRUE(d.inputMethodText().contains(QStringLiteral("IBus Wayland")));
}

// The counterpart of the setup card's usual order: there missing access wins over a monitor issue,
// here noX11Display lets the monitor issue win although access is missing too.
TEST(DashboardModel, WithoutAnXDisplayTheCardsSayTheMonitorIsOffAndPointToTheInputMethod) {
  ViewFixture f;
  auto& s = f.settings();
  DashboardModel d;
  d.setSettings(&s);
  AppSettings::DesktopIntegration state;
  state.waylandSession = true;
  state.noX11Display = true;
  state.inputSourceOffered = true;
  AppSettings::DesktopActions actions;
  actions.read = [&] { return state; };
  s.setDesktopActions(actions);
  // No layouts and no accessibility either: the missing display is what the card says.
  f.store->desktop().setAccessibilityTrusted(false);
  s.refreshSystemStatus();
  s.updateMonitorStatus(false, QStringLiteral("Нет дисплея X11: монитор набора выключен."));
  EXPECT_EQ(d.setupReason(), DashboardModel::SetupReason::monitorIssue);
  EXPECT_TRUE(d.setupText().startsWith(QStringLiteral("Нет дисплея X11")));
  EXPECT_TRUE(d.showsDesktopCard());
  // The state names no layout switch, so that part of the card stays empty while the input method
  // part is shown.
  EXPECT_TRUE(d.layoutSwitchText().isEmpty());
  EXPECT_TRUE(d.inputMethodText().contains(QStringLiteral("метод ввода Kavrin (IBus)")));
  EXPECT_TRUE(d.canAddInputSource());
}

// A new store is switched off, hence paused. Switching it on is not enough for the last title:
// until the monitor reports that it runs, the card says that correction has not started.
TEST(DashboardModel, StatusTitleAndSubtitle) {
  ViewFixture f;
  auto& s = f.settings();
  DashboardModel d;
  d.setSettings(&s);
  EXPECT_EQ(d.statusTitle(), QStringLiteral("Автоисправление на паузе"));
  s.setEnabled(true);
  EXPECT_EQ(d.statusTitle(), QStringLiteral("Автоисправление не запущено"));
  s.updateMonitorStatus(true, std::nullopt);
  EXPECT_EQ(d.statusTitle(), QStringLiteral("Автоисправление включено"));
  EXPECT_EQ(d.statusSubtitle(),
            QStringLiteral("Языки: EN · RU · исправляем после пробела или Enter"));
}

// Russian picks the form by the last digit, except for 11 to 14: 1 and 21 share a form, 2, 4 and
// 22 share another, while 11 and 12 go with 0 and 5. The forms come from the translations that the
// test environment installs.
TEST(DashboardModel, DayLabel) {
  for (auto [days, label] : std::vector<std::pair<int, const char*>>{{0, "дней с приложением"},
                                                                     {1, "день с приложением"},
                                                                     {2, "дня с приложением"},
                                                                     {4, "дня с приложением"},
                                                                     {5, "дней с приложением"},
                                                                     {11, "дней с приложением"},
                                                                     {12, "дней с приложением"},
                                                                     {21, "день с приложением"},
                                                                     {22, "дня с приложением"}}) {
    EXPECT_EQ(DashboardModel::dayLabel(days), QString::fromUtf8(label)) << days;
  }
}

TEST(DashboardModel, TabsInOrder) {
  QVariantList tabs = DashboardModel::tabs();
  ASSERT_EQ(tabs.size(), 3);
  EXPECT_EQ(tabs[0].toMap()["title"].toString(), QStringLiteral("Главная"));
  EXPECT_EQ(tabs[1].toMap()["icon"].toString(), QStringLiteral("tune"));
  EXPECT_EQ(tabs[2].toMap()["title"].toString(), QStringLiteral("Профиль"));
  DashboardModel d;
  // There are tabs 0 to 2; an index outside them must leave the first one selected.
  d.setSelectedTab(7);
  EXPECT_EQ(d.selectedTab(), 0);
  d.setSelectedTab(DashboardModel::system);
  EXPECT_EQ(d.selectedTab(), 2);
}

// addNewAppID() is called on blank text on purpose: the model itself has to refuse it, not just
// the button that canAddAppID() governs. After a successful addition the field is empty again.
TEST(DashboardModel, ManualIdentifierIsTrimmedAndBlankIsRefused) {
  ViewFixture f;
  DashboardModel d;
  d.setSettings(&f.settings());
  d.setNewAppID(QStringLiteral("   "));
  EXPECT_FALSE(d.canAddAppID());
  d.addNewAppID();
  EXPECT_TRUE(f.settings().excludedAppIDs().isEmpty());
  d.setNewAppID(QStringLiteral("  org.gnome.TextEditor \n"));
  EXPECT_TRUE(d.canAddAppID());
  d.addNewAppID();
  EXPECT_EQ(f.settings().excludedAppIDs(), QStringList{QStringLiteral("org.gnome.TextEditor")});
  EXPECT_EQ(d.newAppID(), QString());
}

// An empty optional stands for a cancelled picker. A null picker must be accepted as well, since
// the fixture's dashboard properties leave the key out when there is none.
TEST(DashboardModel, PickerAnswerIsAddedAndCancelAddsNothing) {
  ViewFixture f;
  DashboardModel d;
  d.setSettings(&f.settings());
  TextRequest cancel([] { return std::nullopt; });
  d.chooseApplication(&cancel);
  d.chooseApplication(nullptr);
  EXPECT_TRUE(f.settings().excludedAppIDs().isEmpty());
  TextRequest pick([] { return std::optional<QString>(QStringLiteral("org.gnome.Terminal")); });
  d.chooseApplication(&pick);
  EXPECT_EQ(f.settings().excludedAppIDs(), QStringList{QStringLiteral("org.gnome.Terminal")});
}

TEST(DashboardModel, ApplicationNameComesFromTheDesktopEntry) {
  // The test's XDG_DATA_HOME is a private folder of the build tree.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
  // An ASSERT, so that the test stops before writing if the folder is not inside the build tree,
  // where it could be the user's own applications folder.
  ASSERT_TRUE(folder.startsWith(QStringLiteral(KAVRIN_BINARY_DIR))) << folder.toStdString();
  QDir().mkpath(folder);
  QFile entry(folder + QStringLiteral("/org.example.Writer.desktop"));
  // Truncates so that an entry left by an earlier run does not mix with this one.
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The second group has a Name of its own; the expected "Writer" shows that only the [Desktop
  // Entry] group counts.
  entry.write(
      "[Desktop Entry]\nType=Application\nName=Writer\nExec=writer\n[Desktop Action "
      "new]\nName=Other\n");
  // Writes out the buffered text before the entry is read back.
  entry.close();
  EXPECT_EQ(DashboardModel::applicationName(QStringLiteral("org.example.Writer")),
            QStringLiteral("Writer"));
  // Without a matching entry the identifier itself serves as the name.
  EXPECT_EQ(DashboardModel::applicationName(QStringLiteral("org.example.NotInstalled")),
            QStringLiteral("org.example.NotInstalled"));
  // An identifier with path parts comes back unchanged too.
  EXPECT_EQ(DashboardModel::applicationName(QStringLiteral("../../etc/passwd")),
            QStringLiteral("../../etc/passwd"));
}

// Follows the data both ways: setText() on a row has to reach the store, and setCustomText() on
// the store has to show in the row.
TEST(PersonalWords, EditorsFollowTheSelectionAndWriteTheStore) {
  ViewFixture f;
  auto& s = f.settings();
  PersonalWordsModel words;
  words.setSettings(&s);
  EXPECT_EQ(words.shownCodes(), (QStringList{"ru", "en"}));
  s.setLanguage(KeyboardLanguage::spanish, true);
  EXPECT_EQ(words.shownCodes(), (QStringList{"ru", "en", "es"}));
  s.setLanguage(KeyboardLanguage::german, true);
  s.setLanguage(KeyboardLanguage::french, true);
  // Spanish was added first but stands after German: the rows keep a fixed order, so a row's index
  // depends on what is selected.
  EXPECT_EQ(words.shownCodes(), (QStringList{"ru", "en", "de", "es", "fr"}));
  // Row 2 is German only now that German is selected; with Spanish alone it was Spanish.
  words.setText(2, QStringLiteral("Produktname\nFirmenname"));
  EXPECT_EQ(s.customText(KeyboardLanguage::german), QStringLiteral("Produktname\nFirmenname"));
  // Each line is one word, so the text of two lines counts as 2 and takes the plural form for two.
  EXPECT_EQ(words.data(words.index(2), PersonalWordsModel::CountRole).toInt(), 2);
  EXPECT_EQ(words.data(words.index(2), PersonalWordsModel::CountTextRole).toString(),
            QStringLiteral("2 слова"));
  s.setCustomText(KeyboardLanguage::russian, QStringLiteral("каврин"));
  EXPECT_EQ(words.data(words.index(0), PersonalWordsModel::TextRole).toString(),
            QStringLiteral("каврин"));
  EXPECT_EQ(words.data(words.index(1), PersonalWordsModel::TitleRole).toString(),
            QStringLiteral("English · например: Kubernetes"));
}

// `eyebrow` is compared with chapter(), and `color` is the name of a palette colour, not a value.
struct ChapterCase {
  int step;
  const char* eyebrow;
  const char* mood;
  const char* color;
  const char* next;
  const char* badge;
};

class OnboardingChapters : public ::testing::TestWithParam<ChapterCase> {};

// Runs each row with both presentations, since none of these columns may depend on it; the texts
// that do are checked in BothWordings. A new model for each pass keeps the first from affecting
// the second.
TEST_P(OnboardingChapters, TableRow) {
  const ChapterCase& c = GetParam();
  for (bool automatic : {true, false}) {
    OnboardingModel m;
    m.setAutomaticPresentation(automatic);
    m.setStep(c.step);
    EXPECT_EQ(m.chapter(), QString::fromUtf8(c.eyebrow));
    EXPECT_EQ(m.storyMood(), QString::fromUtf8(c.mood));
    EXPECT_EQ(m.storyColor(), QString::fromUtf8(c.color));
    EXPECT_EQ(m.nextTitle(), QString::fromUtf8(c.next));
    EXPECT_EQ(m.badge(), QString::fromUtf8(c.badge));
    EXPECT_EQ(m.canGoBack(), c.step > 0);
  }
}

// The steps count from 0 while the badge counts from 1, so step 4 reads as story 5 of 5.
INSTANTIATE_TEST_SUITE_P(FiveSteps, OnboardingChapters,
                         ::testing::Values(ChapterCase{0, "ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ", "disappointed",
                                                       "pink", "Да, это знакомо", "ИСТОРИЯ 1 ИЗ 5"},
                                           ChapterCase{1, "НЕЗАМЕТНАЯ РУТИНА", "confused", "blue",
                                                       "Вернуть фокус", "ИСТОРИЯ 2 ИЗ 5"},
                                           ChapterCase{2, "ПОМОЩНИК РЯДОМ", "idea", "yellow",
                                                       "Показать результат", "ИСТОРИЯ 3 ИЗ 5"},
                                           ChapterCase{3, "ФОКУС ВОЗВРАЩАЕТСЯ", "celebrating",
                                                       "green", "Хочу так же", "ИСТОРИЯ 4 ИЗ 5"},
                                           ChapterCase{4, "ТЕПЕРЬ ВАШ ХОД", "relieved", "yellow",
                                                       "Начать печатать", "ИСТОРИЯ 5 ИЗ 5"}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

// The first check comes before any call to setAutomaticPresentation(), so it also fixes that the
// automatic wording is the default. The presentation is then switched at steps 2 and 3, and the
// texts must follow at once without a change of step.
TEST(Onboarding, BothWordings) {
  OnboardingModel m;
  m.setStep(2);
  EXPECT_EQ(m.storyTitle(), QStringLiteral("Печатайте дальше —\nмы всё исправим."));
  EXPECT_TRUE(m.storyBody().startsWith(QStringLiteral("Kavrin распознаёт язык")));
  m.setAutomaticPresentation(false);
  EXPECT_EQ(m.storyTitle(), QStringLiteral("Одно действие —\nи текст читается."));
  EXPECT_TRUE(m.storyBody().startsWith(QStringLiteral("Выделите фразу и нажмите Shift+Pause")));
  EXPECT_FALSE(m.storyBody().contains(QStringLiteral("Mac")));
  m.setStep(3);
  EXPECT_EQ(m.dialogue(),
            QStringLiteral("Теперь Лиза исправляет фразу и сразу возвращается к работе."));
  EXPECT_EQ(m.storyTitle(), QStringLiteral("Меньше правок.\nБольше общения."));
  m.setAutomaticPresentation(true);
  EXPECT_EQ(m.dialogue(), QStringLiteral("Теперь Лиза просто пишет — и не думает о раскладке."));
  EXPECT_TRUE(m.storyBody().startsWith(QStringLiteral("Письма уходят вовремя")));
}

// Four calls lead from step 0 to step 4 without finishing; the fifth runs `finish` once and stays
// on step 4. Out of range input is held at the ends: step 9 becomes 4, six steps back from 4 stop
// at 0, and mood 7 is that of the last step.
TEST(Onboarding, NextFinishesOnTheLastStepAndNeverGoesPastIt) {
  OnboardingModel m;
  ViewAction finish;
  for (int i = 0; i < 4; ++i) m.next(&finish);
  EXPECT_EQ(m.step(), 4);
  EXPECT_EQ(finish.count(), 0);
  m.next(&finish);
  EXPECT_EQ(m.step(), 4);
  EXPECT_EQ(finish.count(), 1);
  m.setStep(9);
  EXPECT_EQ(m.step(), 4);
  for (int i = 0; i < 6; ++i) m.back();
  EXPECT_EQ(m.step(), 0);
  EXPECT_EQ(OnboardingModel::mood(7), OnboardingModel::Mood::relieved);
}

TEST(QuickSearch, SendsTheTrimmedQueryAndNeverABlankOne) {
  TextAction submit;
  QuickSearchModel m;
  m.setSubmit(&submit);
  for (const char* blank : {"", "   ", " \n\t "}) {
    m.setQuery(QString::fromUtf8(blank));
    EXPECT_FALSE(m.canSend());
    // Sent in spite of canSend() being false, to show that the model itself holds a blank query
    // back.
    m.send();
  }
  EXPECT_EQ(submit.count(), 0);
  m.setQuery(QStringLiteral("  погода в  Москве & ?\n"));
  EXPECT_TRUE(m.canSend());
  m.send();
  EXPECT_EQ(submit.count(), 1);
  // Only the ends are trimmed: the double space inside and the characters & and ? pass through as
  // typed.
  EXPECT_EQ(submit.last(), QStringLiteral("погода в  Москве & ?"));
}

// A future that is already finished when the model gets it. It stays valid after the promise is
// gone, because both share one state; without finish() the promise would cancel it on destruction.
QFuture<QString> ready(const QString& answer) {
  QPromise<QString> promise;
  promise.start();
  promise.addResult(answer);
  promise.finish();
  return promise.future();
}

// Like ready(), but the future carries an exception, which is thrown again when its result is
// asked for.
QFuture<QString> failed() {
  QPromise<QString> promise;
  promise.start();
  promise.setException(std::make_exception_ptr(
      LocalTextAssistant::Failure(LocalTextAssistant::Failure::Kind::missingModel)));
  promise.finish();
  return promise.future();
}

// Results arrive through the event loop, so it has to be run by hand. The limit of 200 rounds of
// about 10 ms keeps a model that stays busy from hanging the program; the checks after the call
// then fail instead.
void waitUntilIdle(const TextAssistantModel& m) {
  for (int i = 0; i < 200 && m.busy(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(TextAssistant, BlankTextKeepsRunDisabled) {
  TextAssistantModel m;
  int calls = 0;
  m.setReplier([&](const QString&, auto) {
    ++calls;
    return ready(QString());
  });
  EXPECT_FALSE(m.canRun());
  m.setText(QStringLiteral("  \n \t"));
  EXPECT_FALSE(m.canRun());
  // Called although canRun() is false: the replier must still not be reached.
  m.run();
  EXPECT_EQ(calls, 0);
  m.setText(QStringLiteral("  привет  "));
  EXPECT_TRUE(m.canRun());
}

// The replier echoes its input, so the answer equals the text. After a proofread that means
// nothing had to be corrected and the heading says so; after a translation the same answer is
// headed as a plain result.
TEST(TextAssistant, HeadingCopyAndClearing) {
  TextAssistantModel m;
  // A clipboard in memory, shared with the test so that it can read what copy() wrote.
  auto board = std::make_shared<MemoryClipboard>();
  m.setClipboard(board);
  QString sent;
  m.setReplier([&](const QString& text, auto) {
    sent = text;
    return ready(text);
  });
  m.setText(QStringLiteral(" Привет, мир. "));
  m.run();
  waitUntilIdle(m);
  EXPECT_EQ(sent, QStringLiteral(" Привет, мир. "));  // sent as typed
  ASSERT_TRUE(m.hasResult());
  EXPECT_EQ(m.heading(), QStringLiteral("Текст без правок"));
  EXPECT_EQ(m.copyTitle(), QStringLiteral("Скопировать"));
  m.copy();
  EXPECT_TRUE(m.copied());
  EXPECT_EQ(m.copyTitle(), QStringLiteral("Скопировано"));
  EXPECT_EQ(board->string(), QStringLiteral(" Привет, мир. "));

  // A new action makes the old result and its copied mark meaningless, so both go; the typed text
  // stays and the next run uses it again.
  m.setAction(LocalTextAssistant::Action::translateToEnglish);  // clears
  EXPECT_FALSE(m.hasResult());
  EXPECT_FALSE(m.copied());
  m.run();
  waitUntilIdle(m);
  EXPECT_EQ(m.heading(), QStringLiteral("Результат"));  // same answer, not a proofread
  m.copy();
  // Editing the text clears in the same way, and the copy button gets its first title back.
  m.setText(QStringLiteral("другой текст"));
  EXPECT_FALSE(m.hasResult());
  EXPECT_EQ(m.copyTitle(), QStringLiteral("Скопировать"));
}

TEST(TextAssistant, FailureShowsItsMessageAndLeavesBusy) {
  TextAssistantModel m;
  m.setReplier([](const QString&, auto) { return failed(); });
  m.setText(QStringLiteral("текст"));
  m.run();
  // Busy although the future has already failed: the model takes the outcome up later, from the
  // event loop, not inside run().
  EXPECT_TRUE(m.busy());
  EXPECT_FALSE(m.canRun());
  waitUntilIdle(m);
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m.hasError());
  EXPECT_FALSE(m.hasResult());
  // Compared with the failure's own message, so the test does not repeat its wording.
  EXPECT_EQ(m.errorText(),
            LocalTextAssistant::Failure(LocalTextAssistant::Failure::Kind::missingModel).message());
}

TEST(StyleAssets, EverySymbolHasAGlyphInTheSymbolFont) {
  QRawFont font = QRawFont::fromFont(QFont(StyleAssets::symbolFamily()));
  ASSERT_TRUE(font.isValid());
  // Qt puts another font in place of a missing one and still calls it valid, so the name is
  // checked before the glyphs; otherwise the loop would examine the wrong font.
  ASSERT_EQ(font.familyName(), StyleAssets::symbolFamily())
      << "fonts-material-design-icons-iconfont missing";
  for (const QString& name : StyleAssets::symbolNames()) {
    QString glyph = StyleAssets::symbol(name);
    // Must hold before at(0) is read below.
    ASSERT_EQ(glyph.size(), 1) << name.toStdString();
    EXPECT_TRUE(font.supportsCharacter(glyph.at(0))) << name.toStdString();
  }
  EXPECT_EQ(StyleAssets::symbol(QStringLiteral("no.such.symbol")), QString());
}

// A missing family makes StyleAssets return the application's default font, which may well cover
// Cyrillic; the exact names make sure that the intended fonts were found.
TEST(StyleAssets, FontsCoverCyrillic) {
  for (const QString& family : {StyleAssets::uiFamily(), StyleAssets::monoFamily()}) {
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic))
        << family.toStdString();
  }
  EXPECT_EQ(StyleAssets::uiFamily(), QStringLiteral("Inter"));
  EXPECT_EQ(StyleAssets::monoFamily(), QStringLiteral("JetBrains Mono"));
}

TEST(StyleAssets, StoryPictureLookupOrder) {
  for (const char* mood :
       {"disappointed", "confused", "idea", "celebrating", "frustrated", "relieved"}) {
    EXPECT_TRUE(
        StyleAssets::storyPicture(QString::fromLatin1(mood)).toString().startsWith("qrc:/"));
  }
  // Not bundled: Resources/Story under the working directory, then nothing.
  QTemporaryDir work;
  const QString previous = QDir::currentPath();
  // The working directory belongs to the whole process, so it is put back at the end. The checks
  // up to there are EXPECTs, which do not leave the test early and skip that step.
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  EXPECT_TRUE(StyleAssets::storyPicture(QStringLiteral("sleepy")).isEmpty());
  QDir().mkpath(QStringLiteral("Resources/Story"));
  // Only the file's existence matters to the lookup, so the pixels are left unset.
  QImage(4, 4, QImage::Format_ARGB32).save(QStringLiteral("Resources/Story/story-sleepy.png"));
  EXPECT_EQ(StyleAssets::storyPicture(QStringLiteral("sleepy")),
            QUrl::fromLocalFile(
                QDir(work.path()).filePath(QStringLiteral("Resources/Story/story-sleepy.png"))));
  // Also has to happen before `work` goes out of scope and deletes the folder.
  QDir::setCurrent(previous);
  EXPECT_EQ(StyleAssets::storyFallbackSymbol(QStringLiteral("relieved")),
            StyleAssets::symbol(QStringLiteral("laptop")));
  EXPECT_EQ(StyleAssets::storyFallbackSymbol(QStringLiteral("confused")),
            StyleAssets::symbol(QStringLiteral("keyboard")));
}

}  // namespace
