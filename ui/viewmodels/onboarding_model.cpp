// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/onboarding_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace kavrin::ui {

namespace {

// Carries the welcome story through its five steps and supplies the words, mood and colour for
// each. step_ is the position the texts are derived from, and automatic_ chooses between two
// wordings. next and back move through setStep, which keeps the range and signals the change; on
// the last step next triggers the finish action instead. That step may also offer the GNOME Shell
// extension, and choice_ remembers how the offer was answered.
QString translated(const char* text) {
  return QCoreApplication::translate("OnboardingView", text);
}

// The two OnRequest fields may be null, in which case the automatic wording serves both modes. The
// strings are translation keys and are translated only when read.
struct Chapter {
  const char* eyebrow;
  const char* title;           // automatic wording
  const char* titleOnRequest;  // conversion-on-request wording
  const char* body;
  const char* bodyOnRequest;
};

// The number five is repeated in kNextTitles, in the clamps to 4 and in the badge text, so a new
// chapter has to change all of them together, along with chapterCount().
constexpr std::array<Chapter, 5> kChapters = {{
    {QT_TRANSLATE_NOOP("OnboardingView", "ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ"),
     QT_TRANSLATE_NOOP("OnboardingView", "Мысль готова.\nРаскладка — нет."), nullptr,
     QT_TRANSLATE_NOOP("OnboardingView",
                       "Лиза пишет важное письмо, но вместо «привет» получает ghbdtn. Знакомо?"),
     nullptr},
    {QT_TRANSLATE_NOOP("OnboardingView", "НЕЗАМЕТНАЯ РУТИНА"),
     QT_TRANSLATE_NOOP("OnboardingView", "Мелочь, которая\nкрадёт фокус."), nullptr,
     QT_TRANSLATE_NOOP("OnboardingView",
                       "Письмо, поиск, заметка, чат — каждое перепечатывание сбивает мысль и "
                       "растягивает работу."),
     nullptr},
    {QT_TRANSLATE_NOOP("OnboardingView", "ПОМОЩНИК РЯДОМ"),
     QT_TRANSLATE_NOOP("OnboardingView", "Печатайте дальше —\nмы всё исправим."),
     QT_TRANSLATE_NOOP("OnboardingView", "Одно действие —\nи текст читается."),
     QT_TRANSLATE_NOOP(
         "OnboardingView",
         "Kavrin распознаёт язык после пробела, исправляет слово и включает нужную раскладку "
         "автоматически."),
     QT_TRANSLATE_NOOP(
         "OnboardingView",
         "Выделите фразу и нажмите Shift+Pause или откройте конвертер — обработка останется на "
         "вашем компьютере.")},
    {QT_TRANSLATE_NOOP("OnboardingView", "ФОКУС ВОЗВРАЩАЕТСЯ"),
     QT_TRANSLATE_NOOP("OnboardingView", "Меньше правок.\nБольше общения."), nullptr,
     QT_TRANSLATE_NOOP(
         "OnboardingView",
         "Письма уходят вовремя, поиск находит нужное, а разговор продолжается без неловких пауз."),
     QT_TRANSLATE_NOOP(
         "OnboardingView",
         "Лиза исправляет фразу за одно действие и возвращается к письму, поиску или разговору.")},
    {QT_TRANSLATE_NOOP("OnboardingView", "ТЕПЕРЬ ВАШ ХОД"),
     QT_TRANSLATE_NOOP("OnboardingView", "Пусть раскладка\nне прерывает день."), nullptr,
     QT_TRANSLATE_NOOP("OnboardingView",
                       "Включите Kavrin и печатайте как обычно — остальное он возьмёт на себя."),
     nullptr},
}};

constexpr std::array<const char*, 5> kNextTitles = {
    QT_TRANSLATE_NOOP("OnboardingView", "Да, это знакомо"),
    QT_TRANSLATE_NOOP("OnboardingView", "Вернуть фокус"),
    QT_TRANSLATE_NOOP("OnboardingView", "Показать результат"),
    QT_TRANSLATE_NOOP("OnboardingView", "Хочу так же"),
    QT_TRANSLATE_NOOP("OnboardingView", "Начать печатать")};

const Chapter& chapterAt(int step) {
  // A step outside the table lands on its nearest end: -1 reads chapter 0 and 9 reads chapter 4.
  return kChapters[static_cast<size_t>(std::clamp(step, 0, 4))];
}

}  // namespace

void OnboardingModel::setStep(int step) {
  // Clamped before the comparison, so setStep(9) on the last step changes nothing and sends no
  // signal.
  step = std::clamp(step, 0, chapterCount() - 1);
  if (step == step_) return;
  step_ = step;
  emit stepChanged();
  // The offer depends on the step as well: it can appear only on the last one, so entering or
  // leaving that step may change it.
  emit extensionOfferChanged();
}

void OnboardingModel::setAutomaticPresentation(bool automatic) {
  if (automatic == automatic_) return;
  automatic_ = automatic;
  // The step is the same, but the wording of the current chapter may differ, and this signal is
  // what announces it.
  emit stepChanged();
}

QString OnboardingModel::badge() const {
  // The number is filled in after the lookup, because the translation key contains the literal %1.
  // Step 0 shows as 1.
  return translated(QT_TRANSLATE_NOOP("OnboardingView", "ИСТОРИЯ %1 ИЗ 5")).arg(step_ + 1);
}

QString OnboardingModel::chapter() const {
  return translated(chapterAt(step_).eyebrow);
}

QString OnboardingModel::storyTitle() const {
  const Chapter& c = chapterAt(step_);
  // Null alternatives fall back to the automatic text. Step 2 has an alternative title and body,
  // while step 3 has an alternative body only.
  return translated(!automatic_ && c.titleOnRequest ? c.titleOnRequest : c.title);
}

QString OnboardingModel::storyBody() const {
  const Chapter& c = chapterAt(step_);
  return translated(!automatic_ && c.bodyOnRequest ? c.bodyOnRequest : c.body);
}

QString OnboardingModel::nextTitle() const {
  // The first four chapters lead on; the last one has a title of its own, since its
  // button finishes the story instead of advancing.
  return translated(kNextTitles[static_cast<size_t>(std::clamp(step_, 0, 4))]);
}

// Only steps 0 and 3 have a line of dialogue, the same steps for which detail() returns
// Detail::dialogue. The two must change together, or a view would be told to show an empty line.
QString OnboardingModel::dialogue() const {
  if (step_ == 0)
    return translated(QT_TRANSLATE_NOOP("OnboardingView", "«Опять стирать и печатать заново…»"));
  if (step_ == 3) {
    return automatic_
               ? translated(QT_TRANSLATE_NOOP(
                     "OnboardingView", "Теперь Лиза просто пишет — и не думает о раскладке."))
               : translated(QT_TRANSLATE_NOOP(
                     "OnboardingView",
                     "Теперь Лиза исправляет фразу и сразу возвращается к работе."));
  }
  return {};
}

OnboardingModel::Detail OnboardingModel::detail() const {
  switch (step_) {
    case 0:
    case 3:
      return Detail::dialogue;
    case 1:
      return Detail::tags;
    case 2:
      return Detail::example;
    default:
      return Detail::none;
  }
}

void OnboardingModel::next(ViewAction* finish) {
  if (step_ < chapterCount() - 1) {
    setStep(step_ + 1);
  } else if (finish) {
    // Reached only on the last step; a null action makes the call do nothing there.
    finish->trigger();
  }
}

OnboardingModel::ExtensionOffer OnboardingModel::extensionOffer() const {
  if (step_ != chapterCount() - 1 || !settings()) return ExtensionOffer::hidden;
  // A remembered answer outranks the settings. After a successful enable the confirmation stays
  // even if layoutExtensionOffered() turns false, and the settings are asked only while there is
  // no answer.
  switch (choice_) {
    case Choice::accepted:
      return ExtensionOffer::enabled;
    case Choice::failed:
      return ExtensionOffer::failed;
    case Choice::declined:
      return ExtensionOffer::hidden;
    case Choice::none:
      break;
  }
  return settings()->layoutExtensionOffered() ? ExtensionOffer::offered : ExtensionOffer::hidden;
}

QString OnboardingModel::extensionText() const {
  switch (extensionOffer()) {
    case ExtensionOffer::offered:
      return translated(QT_TRANSLATE_NOOP(
          "OnboardingView",
          "GNOME сам выбирает раскладку и отменяет выбор других программ. Чтобы после "
          "исправления вы печатали уже на нужном языке, Kavrin ставит небольшое расширение для "
          "GNOME Shell. Включить его?"));
    case ExtensionOffer::enabled:
      return translated(
          QT_TRANSLATE_NOOP("OnboardingView", "Расширение Kavrin для GNOME Shell включено."));
    case ExtensionOffer::failed:
      return translated(QT_TRANSLATE_NOOP(
          "OnboardingView",
          "Не удалось включить расширение. Его можно включить позже на главной странице "
          "настроек или в приложении «Расширения»."));
    case ExtensionOffer::hidden:
      break;
  }
  return {};
}

bool OnboardingModel::enableLayoutExtension() {
  // The offered state also guarantees that settings() is not null for the next line. A second call
  // finds the offer answered and returns false without enabling again.
  if (extensionOffer() != ExtensionOffer::offered) return false;
  const bool enabled = settings()->enableLayoutExtension();
  // A failure is remembered too, so the text changes to the explanation and the question is not
  // put again by this object.
  choice_ = enabled ? Choice::accepted : Choice::failed;
  emit extensionOfferChanged();
  return enabled;
}

void OnboardingModel::declineLayoutExtension() {
  if (extensionOffer() != ExtensionOffer::offered) return;
  choice_ = Choice::declined;
  emit extensionOfferChanged();
}

void OnboardingModel::storeChanged() {
  // The base class handles the change first. The offer is then signalled separately because it
  // depends on the settings even when the step stays the same.
  SettingsObserver::storeChanged();
  emit extensionOfferChanged();
}

void OnboardingModel::back() {
  if (step_ > 0) setStep(step_ - 1);
}

OnboardingModel::Mood OnboardingModel::mood(int step) {
  // The first four moods in order, then relieved; frustrated is never part of the story.
  if (step <= 0) return Mood::disappointed;
  // The cast relies on the numeric order of Mood: steps 1, 2 and 3 become confused, idea and
  // celebrating. Reordering the enumerators would change the story.
  if (step < 4) return static_cast<Mood>(step);
  return Mood::relieved;
}

QString OnboardingModel::moodName(Mood mood) {
  switch (mood) {
    case Mood::disappointed:
      return QStringLiteral("disappointed");
    case Mood::confused:
      return QStringLiteral("confused");
    case Mood::idea:
      return QStringLiteral("idea");
    case Mood::celebrating:
      return QStringLiteral("celebrating");
    case Mood::frustrated:
      return QStringLiteral("frustrated");
    case Mood::relieved:
      return QStringLiteral("relieved");
  }
  // Reached only by a value that is none of the enumerators. Without a default label, compilers
  // can warn when a new mood has no name.
  return {};
}

QString OnboardingModel::colorName(int step) {
  switch (step) {
    case 0:
      return QStringLiteral("pink");
    case 1:
      return QStringLiteral("blue");
    case 3:
      return QStringLiteral("green");
    // Covers steps 2 and 4 as well as numbers outside the story.
    default:
      return QStringLiteral("yellow");
  }
}

}  // namespace kavrin::ui
