// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <vector>

namespace kavrin::fakes {

// A chat-completions server on a loopback port, answering as llama-server and Ollama do,
// or not at all, or with whatever a test gives it.
class FakeChatServer {
 public:
  // One complete request. The method and path keep their case; the lower-cased headers also
  // include the request line, and a body that is not a JSON object becomes an empty one.
  struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray headers;  // lower-cased
    QJsonObject body;
  };
  // The request is recorded in each case: silent then leaves the connection open, and hangUp
  // closes it without sending a byte.
  enum class Manner { answer, silent, hangUp };

  FakeChatServer() {
    // Port 0 lets the system pick a free port, which address() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        sockets_.push_back(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        // This counts closes from either side, including the server's own after an answer.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { ++disconnects_; });
      }
    });
  }
  ~FakeChatServer() {
    // The sockets belong to server_ and their signals touch the members, so they are dropped here
    // while all of those still exist.
    for (QTcpSocket* socket : sockets_) socket->abort();
  }

  QString address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
  }
  void answerWith(int status, const QByteArray& body, Manner manner = Manner::answer) {
    status_ = status;
    body_ = body;
    manner_ = manner;
  }
  // An answer whose first choice's message says `content`.
  static QByteArray completion(const QString& content) {
    QJsonObject message{{"role", "assistant"}, {"content", content}};
    QJsonObject choice{{"index", 0}, {"message", message}, {"finish_reason", "stop"}};
    return QJsonDocument(
               QJsonObject{{"object", "chat.completion"}, {"choices", QJsonArray{choice}}})
        .toJson(QJsonDocument::Compact);
  }
  const std::vector<Request>& requests() const { return requests_; }
  int disconnects() const { return disconnects_; }

 private:
  void read(QTcpSocket* socket) {
    // A request may arrive in several pieces, so each socket gathers its own bytes until one is
    // whole.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    QByteArray head = buffer.left(end).toLower();
    qsizetype at = head.indexOf("content-length:");
    // 15 is the length of "content-length:". When this is the last header no line end follows it,
    // and the negative length makes mid() take the rest of the head.
    qsizetype length =
        at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
    // The 4 is the blank line: with the head ending at 100 and a length of 42, parsing waits for
    // 146 bytes.
    if (buffer.size() < end + 4 + length) return;
    QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    requests_.push_back({requestLine.value(0), requestLine.value(1), head,
                         QJsonDocument::fromJson(buffer.mid(end + 4, length)).object()});
    buffer.clear();
    if (manner_ == Manner::silent) return;
    if (manner_ == Manner::hangUp) {
      socket->disconnectFromHost();
      return;
    }
    QByteArray reply =
        "HTTP/1.1 " + QByteArray::number(status_) + " Status\r\n" +
        "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body_.size()) +
        "\r\n";
    if (status_ == 302) reply += "Location: http://127.0.0.1:9/elsewhere\r\n";
    socket->write(reply + "Connection: close\r\n\r\n" + body_);
    // The close waits until the bytes just written have been sent.
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::vector<QTcpSocket*> sockets_;
  std::map<QTcpSocket*, QByteArray> buffers_;
  std::vector<Request> requests_;
  int status_ = 200;
  QByteArray body_;
  Manner manner_ = Manner::answer;
  int disconnects_ = 0;
};

}  // namespace kavrin::fakes
