// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>

#include "kavrin/ui/settings_observer.h"
#include "kavrin/ui/view_actions.h"

namespace kavrin::ui {

// The five-chapter story: the chapter table, the mood and colour rules, the badge, the
// next button's title and what it does.
class OnboardingModel : public SettingsObserver {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
  Q_PROPERTY(bool automaticPresentation READ automaticPresentation WRITE setAutomaticPresentation
                 NOTIFY stepChanged)
  Q_PROPERTY(int chapterCount READ chapterCount CONSTANT)
  Q_PROPERTY(QString badge READ badge NOTIFY stepChanged)
  Q_PROPERTY(QString chapter READ chapter NOTIFY stepChanged)
  Q_PROPERTY(QString storyTitle READ storyTitle NOTIFY stepChanged)
  Q_PROPERTY(QString storyBody READ storyBody NOTIFY stepChanged)
  Q_PROPERTY(QString storyMood READ storyMood NOTIFY stepChanged)
  Q_PROPERTY(QString storyColor READ storyColor NOTIFY stepChanged)
  Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY stepChanged)
  Q_PROPERTY(QString dialogue READ dialogue NOTIFY stepChanged)
  Q_PROPERTY(int detail READ detailValue NOTIFY stepChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stepChanged)
  // On GNOME Shell, on the last chapter: the offer of Kavrin's Shell extension, which
  // selects the layout after a correction; enabled only when the user says so.
  Q_PROPERTY(int extensionOffer READ extensionOfferValue NOTIFY extensionOfferChanged)
  Q_PROPERTY(QString extensionText READ extensionText NOTIFY extensionOfferChanged)
 public:
  enum class Detail { none, dialogue, tags, example };
  enum class ExtensionOffer { hidden, offered, enabled, failed };
  // The moods of the story pictures, in their declared order.
  enum class Mood { disappointed, confused, idea, celebrating, frustrated, relieved };

  using SettingsObserver::SettingsObserver;

  static constexpr int chapterCount() { return 5; }
  int step() const { return step_; }
  void setStep(int step);
  bool automaticPresentation() const { return automatic_; }
  void setAutomaticPresentation(bool automatic);

  QString badge() const;
  QString chapter() const;
  QString storyTitle() const;
  QString storyBody() const;
  QString storyMood() const { return moodName(mood(step_)); }
  // The name of an LPStyle colour: "pink", "blue", "yellow", "green".
  QString storyColor() const { return colorName(step_); }
  QString nextTitle() const;
  QString dialogue() const;
  Detail detail() const;
  int detailValue() const { return static_cast<int>(detail()); }
  bool canGoBack() const { return step_ > 0; }

  ExtensionOffer extensionOffer() const;
  int extensionOfferValue() const { return static_cast<int>(extensionOffer()); }
  QString extensionText() const;
  // The user's yes: asks the desktop to enable the extension; whether it took.
  Q_INVOKABLE bool enableLayoutExtension();
  // The user's no: the offer goes (the dashboard still has it).
  Q_INVOKABLE void declineLayoutExtension();

  // Advances; on the last chapter runs `finish` instead.
  Q_INVOKABLE void next(kavrin::ui::ViewAction* finish);
  Q_INVOKABLE void back();

  static Mood mood(int step);
  static QString moodName(Mood mood);
  static QString colorName(int step);

 signals:
  void stepChanged();
  void extensionOfferChanged();

 private:
  int step_ = 0;
  // What the user chose here, if anything.
  enum class Choice { none, accepted, failed, declined };
  Choice choice_ = Choice::none;
  void storeChanged() override;
  bool automatic_ = true;
};

}  // namespace kavrin::ui
