// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kavrin {

class KavrinBusObject;

// Kavrin on the session bus: the name app.kavrin.Kavrin, owned by the running
// application (which makes it the single instance), and the object /app/kavrin/Kavrin
// with the interface app.kavrin.Kavrin:
//
//   ConvertLayout(s) -> s   converts a text between the English and the Russian layout,
//                           counted as a correction; the failures are D-Bus errors
//                           (app.kavrin.Kavrin.Error.NoText / .NothingToConvert /
//                           .TextTooLarge) whose message is the text shown to the user
//   ConvertSelection()      converts the selection of the focused field, as Shift+Pause,
//                           and answers once it is done: nothing, or the error
//                           app.kavrin.Kavrin.Error.NotConverted with the user's message
//   Reopen()                what launching the application again does
//   ShowQuickSearch()       opens quick search, as Alt+Space
//
// The object lives on a thread of its own: no call, however many or large, runs on the
// main thread, which holds the keys while a word is corrected. The main thread only
// learns, once per burst, how many conversions to count.
class KavrinBusService : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kServiceName = "app.kavrin.Kavrin";
  static constexpr const char* kObjectPath = "/app/kavrin/Kavrin";
  static constexpr const char* kInterface = "app.kavrin.Kavrin";
  // The longest text ConvertLayout takes, in UTF-16 code units; a longer one gets the
  // error TextTooLarge before anything is converted.
  static constexpr int kMaximumTextLength = 1'000'000;

  struct Handlers {
    // Runs on the service's thread: answers the converted text, or sets `error` to the
    // message for the user and its D-Bus error name. Must be safe there (pure).
    std::function<QString(const QString& text, QString* error, QString* errorName)> convertLayout;
    // On the main thread: `count` conversions succeeded since the last call.
    std::function<void(int count)> converted;
    // On the main thread; `done` gets none on success, else the message for the user.
    std::function<void(std::function<void(const std::optional<QString>& failure)> done)>
        convertSelection;
    std::function<void()> reopen;
    std::function<void()> showQuickSearch;
  };

  explicit KavrinBusService(Handlers handlers, QObject* parent = nullptr);
  ~KavrinBusService() override;

  // Registers the object and takes the name; false when another process has it already
  // (or there is no session bus).
  bool claim();

  // Asks the running application to run `method` (no arguments); false, with the reason,
  // when none answers.
  static bool callRunning(const QString& method, QString* error = nullptr,
                          QString* errorName = nullptr, int timeoutMs = 5000);

  // For the object on the service's thread.
  QString convertOnServiceThread(const QString& text, QString* error, QString* errorName);
  void runOnMainThread(void (KavrinBusService::*what)());

 private:
  friend class KavrinBusObject;
  void convertSelection(const QDBusMessage& call);
  void reopen();
  void showQuickSearch();
  void countConversions();

  Handlers handlers_;
  bool registered_ = false;
  std::atomic<int> uncounted_{0};
  QThread thread_;
  std::unique_ptr<KavrinBusObject> object_;
};

// The exported object (see KavrinBusService), living on the service's thread.
class KavrinBusObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.kavrin.Kavrin")

 public:
  explicit KavrinBusObject(KavrinBusService& service) : service_(service) {}

 public slots:
  Q_SCRIPTABLE QString ConvertLayout(const QString& text);
  Q_SCRIPTABLE void ConvertSelection();
  Q_SCRIPTABLE void Reopen();
  Q_SCRIPTABLE void ShowQuickSearch();

 private:
  KavrinBusService& service_;
};

}  // namespace kavrin
