// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavrin {

// Proofreading and translation by a local language model run through an external
// command-line runner installed beside the model. Nothing leaves the machine.
//
// Errors: `generate` throws `LocalTextAssistant::Failure` for the assistant's own
// failures and `std::system_error` for the file-system steps (work directory, prompt
// file); `what()` is the message shown to the user in both cases.
class LocalTextAssistant {
 public:
  enum class Action { proofread, translateToRussian, translateToEnglish };
  static constexpr std::array<Action, 3> allActions = {
      Action::proofread, Action::translateToRussian, Action::translateToEnglish};

  // "proofread", "translateToRussian", "translateToEnglish".
  static std::string_view rawValue(Action action);
  // Exact, case-sensitive match of a raw value.
  static std::optional<Action> actionFromRaw(std::string_view raw);

  class Failure : public std::exception {
   public:
    enum class Kind { missingModel, invalidText, engine, invalidResponse };
    // What went wrong with a model server rather than the runner (none for the runner).
    enum class ServerIssue {
      none,
      address,      // not an address of this computer (missingModel)
      unreachable,  // nothing answers there (engine)
      timeout,      // no answer in time (engine)
      status,       // an HTTP error (engine)
    };
    // `detail`: for missingModel the folder the runner and model belong in, for engine
    // the runner's last line of error output (may be empty), for invalidText the length
    // of a text that is too long; for a server's failure its address. `extra`: for a
    // server's timeout the seconds waited, for its HTTP error the status and the message.
    explicit Failure(Kind kind, QString detail = {}, ServerIssue issue = ServerIssue::none,
                     QString extra = {});
    Kind kind() const { return kind_; }
    ServerIssue serverIssue() const { return issue_; }
    // The message, UTF-8, in Russian: what went wrong and what to do about it.
    const char* what() const noexcept override { return message_.c_str(); }
    // The message in the user's language.
    QString message() const { return compose(true); }

   private:
    QString compose(bool translated) const;
    Kind kind_;
    QString detail_;
    ServerIssue issue_;
    QString extra_;
    std::string message_;
  };

  static constexpr std::chrono::seconds kWatchdogTimeout{90};
  static constexpr int kMaximumInputLength = 1500;  // UTF-16 code units

  // Runs the model on `text` and returns its answer exactly as decoded. Blocks the
  // calling thread until the runner has finished (at most the watchdog's time).
  static QString generate(const QString& text, Action action);

  // `generate` on a worker thread; the future holds the answer or the exception.
  // Watch it with a QFutureWatcher to get the result back on the GUI thread. Cancelling
  // the future ends the runner.
  static QFuture<QString> reply(const QString& text, Action action);

  // The folder that holds the runner and the model: $KAVRIN_AI_DIRECTORY when it is
  // set and not empty, otherwise the user's data folder ($XDG_DATA_HOME, by default
  // ~/.local/share) followed by "Kavrin/Proofreading".
  static QString installationDirectory();

  // The chat prompt handed to the runner for an already escaped JSON input.
  static QString prompt(Action action, const QString& escapedJsonInput);
  // The system turn of that prompt: who the model is, the action's instruction, and that
  // the user's text is data, answered only with a JSON object.
  static QString systemTurn(Action action);
  // The user's text as the JSON object of the user turn, "<" and ">" escaped.
  static QString escapedJsonInput(const QString& text);
  // The JSON schema the answer is held to.
  static const char* outputSchema();
  // Throws invalidText for a blank text or one over the limit.
  static void checkInput(const QString& text);
  // The answer inside a model's output: the "text" of the JSON object from the first "{"
  // to the last "}"; nothing for no object, a broken one, or a blank text.
  static std::optional<QString> parseAnswer(const QByteArray& output);

  // Only for tests: `generate` with a shorter watchdog, and a shorter grace period
  // between the polite termination and the forced one.
  // `cancelled`, asked now and then while the runner works, ends it early (the call
  // then fails with engine).
  static QString generateWithWatchdog(const QString& text, Action action,
                                      std::chrono::milliseconds timeout,
                                      std::chrono::milliseconds killGrace,
                                      std::function<bool()> cancelled = {});
};

}  // namespace kavrin
