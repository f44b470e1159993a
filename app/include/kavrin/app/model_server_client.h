// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

#include "kavrin/app/local_text_assistant.h"

namespace kavrin {

// The text assistant on a model server the user already runs on this computer (llama.cpp's
// llama-server, Ollama): an OpenAI-style chat-completions endpoint, asked with the same
// instructions, output schema and limits as the runner, answering with the same failures.
//
// Only servers on this computer are asked (localhost, 127.0.0.0/8, ::1): the assistant
// promises that the text never leaves it. No proxy is used and redirects are not followed,
// for the same reason. A key the server wants is read from $KAVRIN_AI_API_KEY at each
// request and sent as a bearer token; it is never stored or written anywhere.
class ModelServerClient {
 public:
  using Action = LocalTextAssistant::Action;

  struct Options {
    // As the user typed it: "http://127.0.0.1:8080", "localhost:11434", or the full
    // endpoint ".../v1/chat/completions".
    QString address;
    // The model's name; Ollama needs one, llama-server takes whatever it serves.
    QString model;
    std::chrono::milliseconds timeout = LocalTextAssistant::kWatchdogTimeout;
  };

  static constexpr const char* kDefaultAddress = "http://127.0.0.1:8080";
  static constexpr const char* kKeyVariable = "KAVRIN_AI_API_KEY";

  // The chat-completions endpoint for an address, or nothing when the address is not a
  // plain http(s) address of this computer.
  static std::optional<QUrl> endpoint(const QString& address);

  // Sends one request from the calling thread, which must run a Qt event loop (the GUI
  // thread); the future holds the answer or a LocalTextAssistant::Failure. Cancelling the
  // future drops the request at once.
  static QFuture<QString> reply(const QString& text, Action action, const Options& options);

  // The request's body, for the tests: the model's name, the system and user turns, the
  // schema, the token limit and the temperature.
  static QByteArray requestBody(const QString& text, Action action, const QString& model);
};

}  // namespace kavrin
