#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace kavrin {

// Kavrin on the session bus: the name app.kavrin.Kavrin, owned by the running
// application (which makes it the single instance), and the object /app/kavrin/Kavrin
// with the interface app.kavrin.Kavrin:
//
//   ConvertLayout(s) -> s   converts a text between the English and the Russian layout,
//                           counted as a correction; the two failures are D-Bus errors
//                           (app.kavrin.Kavrin.Error.NoText / .NothingToConvert) whose
//                           message is the text shown to the user
//   ConvertSelection()      converts the selection of the focused field, as Shift+Pause
//   Reopen()                what launching the application again does
//   ShowQuickSearch()       opens quick search, as Alt+Space
class KavrinBusService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.kavrin.Kavrin")

 public:
  static constexpr const char* kServiceName = "app.kavrin.Kavrin";
  static constexpr const char* kObjectPath = "/app/kavrin/Kavrin";
  static constexpr const char* kInterface = "app.kavrin.Kavrin";

  struct Handlers {
    // Answers the converted text, or sets `error` to the message for the user and its
    // D-Bus error name.
    std::function<QString(const QString& text, QString* error, QString* errorName)> convertLayout;
    std::function<void()> convertSelection;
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
  static bool callRunning(const QString& method, QString* error = nullptr);

 public slots:
  Q_SCRIPTABLE QString ConvertLayout(const QString& text);
  Q_SCRIPTABLE void ConvertSelection();
  Q_SCRIPTABLE void Reopen();
  Q_SCRIPTABLE void ShowQuickSearch();

 private:
  Handlers handlers_;
  bool registered_ = false;
};

}  // namespace kavrin
