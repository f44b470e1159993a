// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/model_server_client.h"

#include <QFutureWatcher>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <exception>
#include <memory>
#include <utility>

namespace kavrin {

namespace {

using Failure = LocalTextAssistant::Failure;

// The most of a server's answer that is read: an answer is at most 1024 tokens of JSON
// in a small envelope, anything near this is not one.
constexpr qsizetype kAnswerLimit = 4 * 1024 * 1024;
// The same ceiling as the --predict argument of the local runner, so both ways of generating allow
// equally long answers.
constexpr int kMaximumTokens = 1024;
constexpr const char* kEndpointPath = "/v1/chat/completions";

bool isThisComputer(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

// What the user is shown as the server's name: the scheme, the host and the port.
QString shownAddress(const QUrl& url) {
  return url
      .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toDisplayString();
}

// The message in an error answer ({"error":{"message":...}} or {"error":"..."}), else
// the start of its text.
QString errorMessage(const QByteArray& body) {
  // A body that is not JSON gives an empty object here, hence an empty message, and falls through
  // to the first line of the plain text.
  QJsonObject object = QJsonDocument::fromJson(body).object();
  QJsonValue error = object.value(QStringLiteral("error"));
  QString message = error.isObject() ? error.toObject().value(QStringLiteral("message")).toString()
                                     : error.toString();
  if (message.isEmpty())
    message = QString::fromUtf8(body).trimmed().section(QLatin1Char('\n'), 0, 0);
  message = message.simplified();
  if (message.size() > 200) message = message.left(200) + QStringLiteral("…");
  return message;
}

// The answer's text: the JSON object the model wrote into the first choice's message.
std::optional<QString> answerOf(const QByteArray& body) {
  QJsonParseError error{};
  QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  // Missing or mistyped members turn into empty arrays, objects or values along this chain, so the
  // two checks on choices and content are enough to catch a malformed envelope.
  QJsonArray choices = document.object().value(QStringLiteral("choices")).toArray();
  if (choices.isEmpty()) return std::nullopt;
  QJsonValue content = choices.first()
                           .toObject()
                           .value(QStringLiteral("message"))
                           .toObject()
                           .value(QStringLiteral("content"));
  if (!content.isString()) return std::nullopt;
  // The content is itself JSON text inside the envelope's JSON, so it is parsed a second time, by
  // the same rules as the runner's output.
  return LocalTextAssistant::parseAnswer(content.toString().toUtf8());
}

// Tells a server that could not be reached from one that broke off. settle() asks this only when
// no HTTP status arrived; errors outside this list become an invalid response.
bool isUnreachable(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::SslHandshakeFailedError:
      return true;
    default:
      return false;
  }
}

// One request: its connection, its time limit, and the caller's giving up on it. It
// deletes itself once the promise is settled.
class Exchange : public QObject {
 public:
  Exchange(std::shared_ptr<QPromise<QString>> promise, const QUrl& url, const QByteArray& body,
           std::chrono::milliseconds timeout)
      : promise_(std::move(promise)), address_(shownAddress(url)), timeout_(timeout) {
    // The server is on this computer, so the request goes to it directly and not through a proxy
    // configured for the system.
    manager_.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    // A redirect could lead off this computer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    const QByteArray key = qgetenv(ModelServerClient::kKeyVariable);
    if (!key.isEmpty()) request.setRawHeader("Authorization", "Bearer " + key);
    reply_ = manager_.post(request, body);
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
      // Collected as it arrives, so that the limit stops a long answer during the transfer and not
      // after it.
      answer_.append(reply_->readAll());
      if (answer_.size() > kAnswerLimit) {
        // The flag is set before abort(), because abort() makes the reply emit finished and
        // settle() picks the failure by the flag. The timeout and cancel handlers keep the same
        // order.
        tooLong_ = true;
        reply_->abort();
      }
    });
    connect(reply_, &QNetworkReply::finished, this, [this] { settle(); });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
      timedOut_ = true;
      reply_->abort();
    });
    timer_.start(timeout_);
    watcher_.setFuture(promise_->future());
    connect(&watcher_, &QFutureWatcher<QString>::canceled, this, [this] {
      cancelled_ = true;
      reply_->abort();
    });
  }

 private:
  // Stored as a Failure, so whoever takes the future's result gets that type rethrown, with its
  // kind and issue.
  void fail(const Failure& failure) { promise_->setException(std::make_exception_ptr(failure)); }

  // The one place where an exchange ends, reached through the reply's finished signal. The abort
  // flags are tested before the status and the network error, because an aborted reply may lack a
  // status and would otherwise be reported as a broken connection. Giving up comes first: a
  // cancelled promise gets neither a result nor a failure.
  void settle() {
    timer_.stop();
    // Takes what came in after the last readyRead; an aborted reply may already be closed.
    if (reply_->isOpen()) answer_.append(reply_->readAll());
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (cancelled_ || promise_->isCanceled()) {
      // Nobody waits for the answer.
    } else if (timedOut_) {
      // Milliseconds are rounded up to whole seconds for the message: 1500 gives (1500 + 999) /
      // 1000 = 2, and 2000 stays 2.
      fail(Failure(Failure::Kind::engine, address_, Failure::ServerIssue::timeout,
                   QString::number((timeout_.count() + 999) / 1000)));
    } else if (tooLong_) {
      fail(Failure(Failure::Kind::invalidResponse));
    } else if (!status.isValid()) {
      if (isUnreachable(reply_->error()))
        fail(Failure(Failure::Kind::engine, address_, Failure::ServerIssue::unreachable));
      else
        fail(Failure(Failure::Kind::invalidResponse));  // it hung up without an answer
    } else if (int code = status.toInt(); code < 200 || code > 299) {
      // Redirects end here too, since they are not followed. A 503 with {"error":"loading"} is
      // shown as "HTTP 503 · loading".
      QString message = errorMessage(answer_);
      QString detail = QStringLiteral("HTTP %1").arg(code);
      if (!message.isEmpty()) detail += QStringLiteral(" · ") + message;
      fail(Failure(Failure::Kind::engine, address_, Failure::ServerIssue::status, detail));
    } else if (std::optional<QString> answer = answerOf(answer_)) {
      promise_->addResult(*answer);
    } else {
      fail(Failure(Failure::Kind::invalidResponse));
    }
    promise_->finish();
    // Deletion is left to the event loop, because this runs inside a signal of the reply itself.
    reply_->deleteLater();
    deleteLater();
  }

  std::shared_ptr<QPromise<QString>> promise_;
  QString address_;
  std::chrono::milliseconds timeout_;
  QNetworkAccessManager manager_;
  QNetworkReply* reply_ = nullptr;
  QTimer timer_;
  QFutureWatcher<QString> watcher_;
  QByteArray answer_;
  bool timedOut_ = false;
  bool tooLong_ = false;
  bool cancelled_ = false;
};

}  // namespace

std::optional<QUrl> ModelServerClient::endpoint(const QString& address) {
  QString typed = address.trimmed();
  if (typed.isEmpty()) return std::nullopt;
  // Must come before parsing: in "localhost:8080" the part before the colon would otherwise be
  // read as the scheme.
  if (!typed.contains(QLatin1String("://"))) typed.prepend(QStringLiteral("http://"));
  QUrl url(typed, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
    return std::nullopt;
  if (!isThisComputer(url.host())) return std::nullopt;
  // The server's root or its /v1 stands for its chat endpoint; a longer path is taken
  // as the endpoint itself.
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  if (path.isEmpty())
    path = QString::fromLatin1(kEndpointPath);
  else if (path.endsWith(QLatin1String("/v1")))
    path += QStringLiteral("/chat/completions");
  url.setPath(path);
  url.setFragment({});
  return url;
}

QByteArray ModelServerClient::requestBody(const QString& text, Action action,
                                          const QString& model) {
  // The schema is kept as text for the runner's command line; here it has to be nested as an
  // object, not as a quoted string.
  QJsonObject schema =
      QJsonDocument::fromJson(QByteArray(LocalTextAssistant::outputSchema())).object();
  QJsonObject body{
      {QStringLiteral("messages"),
       QJsonArray{
           QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                       {QStringLiteral("content"), LocalTextAssistant::systemTurn(action)}},
           QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                       {QStringLiteral("content"), LocalTextAssistant::escapedJsonInput(text)}}}},
      {QStringLiteral("temperature"), 0},
      {QStringLiteral("max_tokens"), kMaximumTokens},
      {QStringLiteral("stream"), false},
      {QStringLiteral("response_format"),
       QJsonObject{{QStringLiteral("type"), QStringLiteral("json_schema")},
                   {QStringLiteral("json_schema"),
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("kavrin_text")},
                                {QStringLiteral("strict"), true},
                                {QStringLiteral("schema"), schema}}}}},
  };
  // A blank model name leaves the member out altogether instead of sending an empty one.
  if (!model.trimmed().isEmpty()) body.insert(QStringLiteral("model"), model.trimmed());
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Does not throw for bad input or a bad address: those failures travel in the returned future,
// like the ones from the network, so callers handle them in one place.
QFuture<QString> ModelServerClient::reply(const QString& text, Action action,
                                          const Options& options) {
  auto promise = std::make_shared<QPromise<QString>>();
  QFuture<QString> future = promise->future();
  promise->start();
  try {
    LocalTextAssistant::checkInput(text);
    std::optional<QUrl> url = endpoint(options.address);
    if (!url) throw Failure(Failure::Kind::missingModel, {}, Failure::ServerIssue::address);
    // Nothing here keeps the pointer: the exchange deletes itself in settle(). It lives in the
    // calling thread, whose event loop must run for the answer, the timeout and the cancelling to
    // be noticed.
    new Exchange(promise, *url, requestBody(text, action, options.model), options.timeout);
  } catch (...) {
    // No exchange is running to settle the promise in this case, so it is finished here; otherwise
    // the future would never complete.
    promise->setException(std::current_exception());
    promise->finish();
  }
  return future;
}

}  // namespace kavrin
