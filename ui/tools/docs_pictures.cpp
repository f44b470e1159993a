// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the pictures of the README into a folder (docs/ by default):
//   kavrin_ui_pictures <folder>
// Each view is drawn from a real settings store on the simulated desktop, with its
// preference files in a temporary folder.
#include <QDir>
#include <QGuiApplication>
#include <QPromise>
#include <QQuickItem>
#include <QTemporaryDir>
#include <cstdio>

#include "kavrin/ui/offscreen_view.h"
#include "kavrin/ui/text_assistant_model.h"
#include "kavrin/ui/view_actions.h"
#include "kavrin/ui/view_store.h"

using kavrin::ui::OffscreenView;
using kavrin::ui::TextAction;
using kavrin::ui::TextRequest;
using kavrin::ui::ViewAction;

namespace {

// Loads views by name off screen, hands them their properties, and saves each one as a picture
// whose path goes to standard output. main fills one settings store with sample data and shares
// it, along with a few action objects, between the views. The render calls are chained with &&, so
// the first one that fails stops the rest and the program exits with 1. The optional prepare
// callback runs between load and grab, when the root object exists and a change to it can still
// reach the picture.
bool render(const QString& folder, const QString& file, const QString& view, QSize size,
            const QVariantMap& properties,
            const std::function<void(OffscreenView&)>& prepare = {}) {
  OffscreenView host(size);
  if (!host.load(view, properties)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(view), qPrintable(host.errors()));
    return false;
  }
  if (prepare) prepare(host);
  const QString path = QDir(folder).filePath(file);
  if (!host.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the QGuiApplication because its constructor chooses the platform plugin; settings
  // made later would not affect that choice.
  kavrin::ui::prepareOffscreenRendering();
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(folder);
  // Declared before the store, so it is destroyed after it and the folder is removed only when the
  // store is gone.
  QTemporaryDir home;
  kavrin::ui::ViewStore store(home.path());
  store.makeReady();
  auto& s = store.settings();
  for (int i = 0; i < 14; ++i) s.recordCorrection();
  s.setCustomText(kavrin::KeyboardLanguage::russian, QStringLiteral("маркетплейс\nКаврин"));
  s.setCustomText(kavrin::KeyboardLanguage::english, QStringLiteral("Kubernetes"));
  s.addExcludedApp(QStringLiteral("org.gnome.Terminal"));

  // The views receive only pointers to these three. They outlive every view, since each
  // OffscreenView ends with its render call.
  ViewAction action;
  TextAction submit;
  TextRequest picker;
  const QVariant a = QVariant::fromValue(&action);
  const QVariantMap panel{{"settings", QVariant::fromValue(&s)},
                          {"requestAccess", a},
                          {"openSearch", a},
                          {"openDashboard", a},
                          {"openOnboarding", a},
                          {"quit", a},
                          {"openTextAssistant", a}};
  auto dashboard = [&](int tab) {
    return QVariantMap{{"settings", QVariant::fromValue(&s)},
                       {"requestAccess", a},
                       {"showOnboarding", a},
                       {"selectApplication", QVariant::fromValue(&picker)},
                       {"openTextAssistant", a},
                       {"initialTab", tab}};
  };
  // The step is captured by value because the returned lambda runs after this call has ended.
  auto onboarding = [&](int step) {
    return [step](OffscreenView& host) { host.root()->setProperty("step", step); };
  };
  const QVariantMap story{{"settings", QVariant::fromValue(&s)}, {"finish", a}};
  // File names count from 1 and steps from 0, so onboarding-3.png shows step 2.
  bool ok =
      render(folder, "panel.png", "TrayPanelView", {360, 560}, panel) &&
      render(folder, "dashboard-home.png", "DashboardView", {420, 680}, dashboard(0)) &&
      render(folder, "dashboard-rules.png", "DashboardView", {420, 680}, dashboard(1)) &&
      render(folder, "dashboard-profile.png", "DashboardView", {420, 680}, dashboard(2)) &&
      render(folder, "onboarding-1.png", "OnboardingView", {560, 620}, story, onboarding(0)) &&
      render(folder, "onboarding-3.png", "OnboardingView", {560, 620}, story, onboarding(2)) &&
      render(folder, "quick-search.png", "QuickSearchView", {420, 190},
             {{"submit", QVariant::fromValue(&submit)}, {"close", a}}) &&
      render(folder, "text-assistant.png", "TextAssistantView", {600, 520}, {},
             [](OffscreenView& host) {
               auto* model = qobject_cast<kavrin::ui::TextAssistantModel*>(
                   host.root()->property("model").value<QObject*>());
               // The answer is finished before its future is returned, so nothing outside is
               // waited for. The future shares the result's state and stays valid after the
               // promise goes; a promise destroyed before finish() would cancel it.
               model->setReplier([](const QString&, auto) {
                 QPromise<QString> answer;
                 answer.start();
                 answer.addResult(QStringLiteral("Привет, как дела? Встретимся завтра."));
                 answer.finish();
                 return answer.future();
               });
               model->setText(QStringLiteral("Превет, как дила? Встретимся завтра"));
               model->run();
               // Placed after run so that the answer can reach the view before render grabs it.
               host.settle();
             });
  return ok ? 0 : 1;
}
