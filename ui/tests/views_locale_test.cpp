// SPDX-License-Identifier: GPL-3.0-or-later
// The tray panel and the dashboard in each language of the interface: no Russian text is
// left (only Russian words shown as such: the language's name, its example word) and no
// text is cut off or runs out of its frame.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegularExpression>
#include <functional>
#include <string>

#include "kavrin/app/translations.h"
#include "support/view_test_support.h"

using namespace kavrin;
using namespace kavrin::ui;
using namespace kavrin::ui::testing;

namespace {

// The Cyrillic that stays as it is in every language: the names of Russian and Ukrainian
// (as the language chips and the rules card's language rows show them), the example word
// of the Russian editor and the word of the example "ghbdtn → привет".
const QStringList kRussianWords = {QStringLiteral("Русский"), QStringLiteral("Українська"),
                                   QStringLiteral("Русские"), QStringLiteral("маркетплейс"),
                                   QStringLiteral("привет")};

struct Problem {
  std::string where;
  std::string what;
};

// Every visible text item below `root`, with its text.
void visitTexts(QQuickItem* item, const std::function<void(QQuickItem*, const QString&)>& visit) {
  if (!item->isVisible() || item->opacity() == 0) return;
  const QVariant text = item->property("text");
  if (text.isValid() && item->property("truncated").isValid()) visit(item, text.toString());
  for (QQuickItem* child : item->childItems()) visitTexts(child, visit);
}

std::vector<Problem> problemsOf(QQuickItem* root) {
  static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}+"));
  std::vector<Problem> problems;
  int texts = 0;
  visitTexts(root, [&](QQuickItem* item, const QString& text) {
    if (text.trimmed().isEmpty()) return;
    ++texts;
    const std::string where = text.toStdString();
    for (auto match = cyrillic.globalMatch(text); match.hasNext();) {
      const QString word = match.next().captured();
      if (!kRussianWords.contains(word))
        problems.push_back({where, "Russian: " + word.toStdString()});
    }
    if (item->property("truncated").toBool()) problems.push_back({where, "cut off"});
    // A line that does not wrap must fit the width it was given.
    const bool wraps = item->property("wrapMode").toInt() != 0;
    const qreal contentWidth = item->property("contentWidth").toReal();
    if (!wraps && contentWidth > item->width() + 1)
      problems.push_back({where, "wider than its frame: " + std::to_string(contentWidth) + " > " +
                                     std::to_string(item->width())});
    // And the text stays inside the window and inside the item that holds it.
    const QRectF box = item->mapRectToItem(root, QRectF(0, 0, contentWidth, item->height()));
    if (box.left() < -1 || box.right() > root->width() + 1)
      problems.push_back({where, "outside the window"});
    QQuickItem* frame = item->parentItem();
    if (frame && frame != root && frame->width() > 0) {
      const QRectF inFrame = item->mapRectToItem(frame, QRectF(0, 0, contentWidth, 1));
      if (inFrame.left() < -1 || inFrame.right() > frame->width() + 1)
        problems.push_back({where, "outside its frame (" + std::to_string(inFrame.right()) + " > " +
                                       std::to_string(frame->width()) + ")"});
    }
  });
  if (texts < 10) problems.push_back({"", "only " + std::to_string(texts) + " texts found"});
  return problems;
}

class ViewsInEachLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { i18n::install(QString::fromLatin1(GetParam())); }
  void TearDown() override { i18n::install(QStringLiteral("ru")); }

  void expectClean(QQuickItem* root, const std::string& view) {
    ASSERT_NE(root, nullptr) << view;
    for (const Problem& problem : problemsOf(root))
      ADD_FAILURE() << GetParam() << " " << view << ": \"" << problem.where << "\" "
                    << problem.what;
  }
};

TEST_P(ViewsInEachLanguage, TheTrayPanelSpeaksItAndNothingIsCut) {
  for (bool ready : {true, false}) {
    ViewFixture f;
    f.store->makeReady(ready);
    if (!ready) f.store->desktop().setAccessibilityTrusted(false);
    f.settings().refreshSystemStatus();
    f.settings().setLanguage(KeyboardLanguage::german, true);
    OffscreenView view(QSize(360, 560));
    ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
    view.settle();
    expectClean(view.root(), ready ? "panel" : "panel (paused, no access)");
  }
}

TEST_P(ViewsInEachLanguage, EveryDashboardPageSpeaksItAndNothingIsCut) {
  ViewFixture f;
  f.store->makeReady();
  f.settings().recordCorrection();
  f.settings().setLanguage(KeyboardLanguage::french, true);
  for (int tab = 0; tab < 3; ++tab) {
    OffscreenView view(QSize(420, 680));
    ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(tab)))
        << view.errors().toStdString();
    view.settle();
    expectClean(view.root(), "dashboard tab " + std::to_string(tab));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewsInEachLanguage, ::testing::Values("en", "de", "es", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
