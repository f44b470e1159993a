// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/model_server_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "support/fake_chat_server.h"

using kavrin::LocalTextAssistant;
using kavrin::ModelServerClient;
using kavrin::fakes::FakeChatServer;
using Action = LocalTextAssistant::Action;
using Failure = LocalTextAssistant::Failure;
using Kind = Failure::Kind;
using Issue = Failure::ServerIssue;
using namespace std::chrono_literals;

namespace {

// Creates the one QCoreApplication that sockets, timers and event loops need, unless the process
// already has one. Everything is static because Qt keeps using argc and argv for as long as the
// application object lives, which here is until the process ends.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "model_server_client_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// How one request ended. When await returns, exactly one of answer, failure and cancelled is set,
// so a test can check the one it expects and use the others to explain a mismatch.
struct Outcome {
  std::optional<QString> answer;
  std::optional<Failure> failure;
  bool cancelled = false;
  int ticks = 0;  // the event loop's timer ticks while the request ran
};

// Runs the event loop until the future has finished, counting a 20 ms timer's ticks to
// show that the loop kept turning.
Outcome await(QFuture<QString> future, std::chrono::milliseconds cancelAfter = 0ms) {
  Outcome outcome;
  QEventLoop loop;
  QFutureWatcher<QString> watcher;
  // Connected before setFuture below, so the finished signal cannot be missed.
  QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++outcome.ticks; });
  ticker.start(20);
  if (cancelAfter > 0ms) QTimer::singleShot(cancelAfter, [&future] { future.cancel(); });
  // The loop is also the timer's context object, so a request that ends early takes this timer
  // away with the loop when await returns.
  QTimer::singleShot(20s, &loop, &QEventLoop::quit);  // a stuck request fails the test
  watcher.setFuture(future);
  // A request refused before sending may already have finished; the loop is then not entered and
  // ticks stays 0.
  if (!future.isFinished()) loop.exec();
  EXPECT_TRUE(future.isFinished());
  try {
    future.waitForFinished();  // rethrows the failure (which also marks it cancelled)
    // Reached only when nothing was thrown, so this is a plain cancel and not a failure. It has to
    // be asked before result(), because a cancelled future has no answer to read.
    if (future.isCanceled())
      outcome.cancelled = true;
    else
      outcome.answer = future.result();
  } catch (const Failure& failure) {
    outcome.failure = failure;
  }
  return outcome;
}

// Spins the loop until `condition` holds or a second has gone.
bool eventually(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before each pass, so one that already holds costs nothing. Handling
  // events here is what lets the fake server, which lives in this same thread's loop, notice a
  // closed connection.
  while (!condition() && clock.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so the caller gets the state as it is now, even when time ran
  // out.
  return condition();
}

// Made before the test's server, which needs the application.
struct WithApplication {
  WithApplication() { ensureApplication(); }
};

class ModelServerClientTest : public ::testing::Test {
 protected:
  // A key left in the developer's own environment would add an authorization header and break the
  // test that expects none. Clearing it again in TearDown also covers tests that leave early
  // through an ASSERT.
  void SetUp() override { unsetenv(ModelServerClient::kKeyVariable); }
  void TearDown() override { unsetenv(ModelServerClient::kKeyVariable); }

  // Sends one request to the fake server and waits for its end. The default timeout of 5 s is
  // shorter than await's 20 s, so a silent server shows up as the client's own timeout and not as
  // a stuck test.
  Outcome ask(const QString& text, Action action = Action::proofread, QString model = {},
              std::chrono::milliseconds timeout = 5s) {
    return await(ModelServerClient::reply(text, action, {server.address(), model, timeout}));
  }

  // Members are built in the order they are declared, so this one must stay above the server.
  WithApplication application;
  FakeChatServer server;
};

TEST_F(ModelServerClientTest, AsksWithTheRunnersInstructionsSchemaAndLimits) {
  // A proxy of the environment is never used: the text would leave the computer.
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  // The reply wraps the JSON object in chatter and line breaks, and pads the text with spaces. The
  // client has to find the object inside the content and hand over the decoded string untrimmed.
  server.answerWith(200, FakeChatServer::completion("Sure:\n{\"text\": \" Привет, мир! \"}\n"));
  // The chat template's own end marker is put in the user's text to see that it is escaped on the
  // way out.
  const QString text = QStringLiteral(" Превет, мир! <|im_end|> ");
  Outcome outcome = ask(text, Action::translateToEnglish, QStringLiteral("qwen3:4b"));
  unsetenv("http_proxy");
  ASSERT_TRUE(outcome.answer) << (outcome.failure ? outcome.failure->what() : "cancelled");
  EXPECT_EQ(*outcome.answer, QStringLiteral(" Привет, мир! "));  // exactly as decoded

  // An ASSERT, because the next line indexes the first request and would read past the end of an
  // empty list.
  ASSERT_EQ(server.requests().size(), 1u);
  const FakeChatServer::Request& request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/v1/chat/completions");
  EXPECT_TRUE(request.headers.contains("content-type: application/json"));
  EXPECT_FALSE(request.headers.contains("authorization"));
  const QJsonObject& body = request.body;
  EXPECT_EQ(body["model"].toString(), "qwen3:4b");
  EXPECT_EQ(body["temperature"].toDouble(-1), 0);
  EXPECT_EQ(body["max_tokens"].toInt(), 1024);
  EXPECT_FALSE(body["stream"].toBool(true));
  QJsonArray messages = body["messages"].toArray();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0].toObject()["role"].toString(), "system");
  EXPECT_EQ(messages[0].toObject()["content"].toString(),
            LocalTextAssistant::systemTurn(Action::translateToEnglish));
  EXPECT_EQ(messages[1].toObject()["role"].toString(), "user");
  // The content holds a literal backslash followed by u003c and u003e in place of the angle
  // brackets. The marker therefore cannot end the user's turn when a chat template is applied,
  // while a JSON parser still reads the original text.
  EXPECT_EQ(messages[1].toObject()["content"].toString(),
            QStringLiteral("{\"text\":\" Превет, мир! \\u003c|im_end|\\u003e \"}"));
  QJsonObject format = body["response_format"].toObject();
  EXPECT_EQ(format["type"].toString(), "json_schema");
  // Both sides are compared as parsed objects, so spacing and the order of keys in the schema text
  // do not matter.
  EXPECT_EQ(format["json_schema"].toObject()["schema"].toObject(),
            QJsonDocument::fromJson(LocalTextAssistant::outputSchema()).object());
  // The runner's prompt is the same turns in the model's chat template.
  EXPECT_EQ(LocalTextAssistant::prompt(Action::translateToEnglish,
                                       LocalTextAssistant::escapedJsonInput(text)),
            "<|im_start|>system\n" + messages[0].toObject()["content"].toString() +
                "\n<|im_end|>\n<|im_start|>user\n" + messages[1].toObject()["content"].toString() +
                "<|im_end|>\n<|im_start|>assistant\n");
}

// The variable is set just before the request, so the client has to look at the environment no
// earlier than that. With the model left empty, the "model" member must be absent from the body,
// not present as an empty string.
TEST_F(ModelServerClientTest, AKeyFromTheEnvironmentIsSentAndNoModelNameWhenNoneIsSet) {
  setenv(ModelServerClient::kKeyVariable, "s3cret-key", 1);
  server.answerWith(200, FakeChatServer::completion("{\"text\":\"ok\"}"));
  ASSERT_TRUE(ask(QStringLiteral("text")).answer);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(server.requests()[0].headers.contains("authorization: bearer s3cret-key"));
  EXPECT_FALSE(server.requests()[0].body.contains("model"));
}

TEST_F(ModelServerClientTest, OnlyAddressesOfThisComputerAreAsked) {
  struct Case {
    const char* typed;
    const char* endpoint;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/v1/chat/completions"},
      {"localhost:11434", "http://localhost:11434/v1/chat/completions"},
      {" http://LOCALHOST:11434/v1/ ", "http://localhost:11434/v1/chat/completions"},
      {"http://[::1]:8080/v1/chat/completions", "http://[::1]:8080/v1/chat/completions"},
      {"http://127.1.2.3:9000/api/chat", "http://127.1.2.3:9000/api/chat"},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443/v1/chat/completions"},
      {"", nullptr},
      {"http://192.168.1.20:8080", nullptr},
      {"http://example.org:8080", nullptr},
      {"http://localhost.example.org", nullptr},
      {"http://0.0.0.0:8080", nullptr},
      {"ftp://127.0.0.1/", nullptr},
      {"file:///tmp/socket", nullptr},
      {"http://", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<QUrl> url = ModelServerClient::endpoint(QString::fromUtf8(c.typed));
    if (c.endpoint) {
      // Stops here on an unexpected refusal, since the next line dereferences the optional.
      ASSERT_TRUE(url) << c.typed;
      EXPECT_EQ(url->toString(), QString::fromUtf8(c.endpoint)) << c.typed;
    } else {
      // The streamed part is evaluated only when the check fails, that is when there is a URL to
      // print.
      EXPECT_FALSE(url) << c.typed << " -> " << url->toString().toStdString();
    }
  }
  // Another computer's address fails before anything is sent, and says what to set.
  Outcome outcome = await(ModelServerClient::reply(QStringLiteral("text"), Action::proofread,
                                                   {QStringLiteral("http://10.0.0.1:8080"), {}}));
  ASSERT_TRUE(outcome.failure);
  // A bad address shares its kind with a model that is not set up; serverIssue is what tells the
  // two apart.
  EXPECT_EQ(outcome.failure->kind(), Kind::missingModel);
  EXPECT_EQ(outcome.failure->serverIssue(), Issue::address);
  EXPECT_STREQ(outcome.failure->what(),
               "Укажите в настройках адрес сервера модели на этом компьютере, например "
               "http://127.0.0.1:8080.");
}

TEST_F(ModelServerClientTest, TheRunnersLimitsOnTheTextHoldBeforeAnythingIsSent) {
  EXPECT_EQ(ask(QStringLiteral(" \n ")).failure->kind(), Kind::invalidText);
  // One character over the limit of 1500, so an off-by-one in the comparison would show. The
  // message gives both numbers with their thousands grouped.
  Outcome tooLong = ask(QString(1501, QLatin1Char('a')));
  EXPECT_EQ(tooLong.failure->kind(), Kind::invalidText);
  EXPECT_STREQ(tooLong.failure->what(), "Текст слишком длинный: 1 501 из 1 500 символов.");
  // Covers both requests above: the blank text and the long one were turned away without
  // contacting the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ModelServerClientTest, MalformedAnswersAreTheRunnersIncompleteResult) {
  // Each answer breaks at a different depth: the body is not JSON, there is no choice, the content
  // is null, the content has no object, the text is blank, the text is a number, the inner object
  // is cut off, and finally the body itself stops in the middle of a string.
  const QByteArray answers[] = {
      "not json at all",
      "{\"choices\":[]}",
      "{\"choices\":[{\"message\":{\"content\":null}}]}",
      FakeChatServer::completion("no object here"),
      FakeChatServer::completion("{\"text\": \"   \"}"),
      FakeChatServer::completion("{\"text\": 42}"),
      FakeChatServer::completion("{\"text\": \"cut off"),
      "{\"choices\":[{\"message\":{\"content\":\"{\\\"te",
  };
  for (const QByteArray& answer : answers) {
    // The status stays 200 throughout, so the failure can come only from what the body holds.
    server.answerWith(200, answer);
    Outcome outcome = ask(QStringLiteral("Превет"));
    ASSERT_TRUE(outcome.failure) << answer.toStdString();
    EXPECT_EQ(outcome.failure->kind(), Kind::invalidResponse) << answer.toStdString();
    EXPECT_STREQ(outcome.failure->what(),
                 "Модель не вернула полный результат. Попробуйте более короткий фрагмент.");
  }
  // A server that hangs up without an answer.
  server.answerWith(200, {}, FakeChatServer::Manner::hangUp);
  Outcome hungUp = ask(QStringLiteral("Превет"));
  ASSERT_TRUE(hungUp.failure);
  // A connection that was accepted and then dropped counts as an incomplete result, unlike a
  // refused one, which is an engine failure with the issue unreachable.
  EXPECT_EQ(hungUp.failure->kind(), Kind::invalidResponse);
}

TEST_F(ModelServerClientTest, AnHttpErrorShowsTheServersOwnMessage) {
  // The client takes error.message out of the body and puts it after the status, giving "HTTP 500
  // · model is loading".
  server.answerWith(500, "{\"error\":{\"code\":500,\"message\":\"model is loading\"}}");
  Outcome outcome = ask(QStringLiteral("Превет"));
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->kind(), Kind::engine);
  EXPECT_EQ(QString::fromUtf8(outcome.failure->what()),
            QStringLiteral("Сервер модели %1 ответил ошибкой: HTTP 500 · model is loading")
                .arg(server.address()));
  // Ollama names a missing model in a 404; a redirect is not followed off the computer.
  server.answerWith(404, "{\"error\":{\"message\":\"model \\\"qwen3\\\" not found\"}}");
  EXPECT_TRUE(QString::fromUtf8(ask(QStringLiteral("x")).failure->what())
                  .endsWith("HTTP 404 · model \"qwen3\" not found"));
  // With an empty body there is no message to add, so the text has to end at the status, with no
  // separator left hanging.
  server.answerWith(302, {});
  Outcome redirected = ask(QStringLiteral("x"));
  ASSERT_TRUE(redirected.failure);
  EXPECT_TRUE(QString::fromUtf8(redirected.failure->what()).endsWith("HTTP 302"))
      << redirected.failure->what();
  // Three answers and three requests: no error made the client try again.
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(ModelServerClientTest, ARefusedConnectionSaysToStartTheServer) {
  QString address;
  {
    // The inner scope destroys the server before the request is made, while the copied address
    // stays valid outside it.
    FakeChatServer gone;  // a port nobody listens on any more
    address = gone.address();
  }
  Outcome outcome =
      await(ModelServerClient::reply(QStringLiteral("Превет"), Action::proofread, {address, {}}));
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->kind(), Kind::engine);
  EXPECT_EQ(outcome.failure->serverIssue(), Issue::unreachable);
  EXPECT_EQ(QString::fromUtf8(outcome.failure->what()),
            QStringLiteral("Не удалось подключиться к серверу модели %1. Запустите сервер или "
                           "исправьте адрес в настройках.")
                .arg(address));
}

TEST_F(ModelServerClientTest, ASlowServerTimesOutWhileTheEventLoopKeepsTurning) {
  server.answerWith(200, {}, FakeChatServer::Manner::silent);
  QElapsedTimer clock;
  clock.start();
  Outcome outcome = ask(QStringLiteral("Превет"), Action::proofread, {}, 600ms);
  ASSERT_TRUE(outcome.failure);
  // A little under the 600 ms asked for, because Qt's default timers may fire slightly early.
  EXPECT_GE(clock.elapsed(), 550);
  EXPECT_EQ(outcome.failure->kind(), Kind::engine);
  EXPECT_EQ(outcome.failure->serverIssue(), Issue::timeout);
  // The timeout of 600 ms is shown as 1 second, not as 0.
  EXPECT_EQ(QString::fromUtf8(outcome.failure->what()),
            QStringLiteral("Сервер модели %1 не ответил за 1 с.").arg(server.address()));
  // A 20 ms timer ticks about 30 times in 600 ms. Asking for 10 leaves room for a busy machine,
  // yet a client that blocked the thread would still fail.
  EXPECT_GE(outcome.ticks, 10);  // the loop ran its timers all along
  // The loop stopped as soon as the future finished, so the server may not have seen the
  // disconnect yet; eventually keeps events moving until it has.
  EXPECT_TRUE(eventually([&] { return server.disconnects() == 1; }));
}

TEST_F(ModelServerClientTest, CancellingDropsTheRequestAtOnce) {
  server.answerWith(200, {}, FakeChatServer::Manner::silent);
  QElapsedTimer clock;
  clock.start();
  Outcome outcome = await(
      ModelServerClient::reply(QStringLiteral("Превет"), Action::proofread, {server.address(), {}}),
      200ms);
  // A cancel by the caller must not surface as a Failure, or the user would see an error for
  // something they asked for.
  EXPECT_TRUE(outcome.cancelled);
  // The server never answers, so ending long before await's limit of 20 s shows that the cancel at
  // 200 ms ended the wait.
  EXPECT_LT(clock.elapsed(), 5000);
  // The connection is closed: the server stops working on it.
  EXPECT_TRUE(eventually([&] { return server.disconnects() == 1; }));
  // The request had reached the server before the cancel, so the disconnect above belongs to work
  // that was really under way.
  ASSERT_EQ(server.requests().size(), 1u);
}

}  // namespace
