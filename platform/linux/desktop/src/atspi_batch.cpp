// SPDX-License-Identifier: GPL-3.0-or-later
#include "atspi_batch.h"

#include <cstring>

namespace kavrin::linux_desktop {
namespace {

// Gathers D-Bus method calls to one accessible object and sends them together. The adding methods
// queue a message and return its index; run() sends the queue and stores each reply beside its
// call; the reading methods then take that index and unpack the reply. So calls are added first,
// run() comes next and answers are read last. An answer that is absent, an error or of another
// type reads as an empty optional.
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// When a pending call's time runs out, libdbus itself makes an error reply, so a timeout is
// recognised by the error's name. Other errors are prompt answers and do not count.
bool isTimeoutError(const char* name) {
  return name && (std::strcmp(name, DBUS_ERROR_NO_REPLY) == 0 ||
                  std::strcmp(name, DBUS_ERROR_TIMEOUT) == 0 ||
                  std::strcmp(name, DBUS_ERROR_TIMED_OUT) == 0);
}

}  // namespace

// The connection is borrowed without a reference, so it must outlive the batch; the name and path
// are copied. If any part is missing, connection_ stays null, no message is built and run()
// returns false.
AtspiBatch::AtspiBatch(AtspiAccessible* object) {
  auto* o = object ? ATSPI_OBJECT(object) : nullptr;
  if (o && o->app && o->app->bus && o->app->bus_name && o->path) {
    connection_ = o->app->bus;
    busName_ = o->app->bus_name;
    path_ = o->path;
  }
}

AtspiBatch::~AtspiBatch() {
  for (Call& call : calls_) {
    if (call.message) dbus_message_unref(call.message);
    if (call.reply) dbus_message_unref(call.reply);
  }
}

int AtspiBatch::add(Kind kind, const char* interface, const char* member) {
  Call call{kind};
  if (connection_) {
    call.message = dbus_message_new_method_call(busName_.c_str(), path_.c_str(), interface, member);
  }
  // Pushed even without a message, so the returned index is valid and the indexes of later calls
  // do not shift.
  calls_.push_back(call);
  return static_cast<int>(calls_.size()) - 1;
}

int AtspiBatch::getSelection(int number) {
  int index = add(Kind::range, kText, "GetSelection");
  if (DBusMessage* m = calls_[index].message) {
    dbus_int32_t n = number;
    dbus_message_append_args(m, DBUS_TYPE_INT32, &n, DBUS_TYPE_INVALID);
  }
  return index;
}

int AtspiBatch::textProperty(const char* name) {
  int index = add(Kind::integerProperty, kProperties, "Get");
  if (DBusMessage* m = calls_[index].message) {
    // libdbus takes the address of the string pointer, hence the local variable. Properties.Get
    // expects the interface first, then the property name.
    const char* interface = kText;
    dbus_message_append_args(m, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                             DBUS_TYPE_INVALID);
  }
  return index;
}

int AtspiBatch::caretOffset() {
  return textProperty("CaretOffset");
}

int AtspiBatch::characterCount() {
  return textProperty("CharacterCount");
}

int AtspiBatch::getText(int start, int end) {
  int index = add(Kind::text, kText, "GetText");
  if (DBusMessage* m = calls_[index].message) {
    dbus_int32_t s = start, e = end;
    dbus_message_append_args(m, DBUS_TYPE_INT32, &s, DBUS_TYPE_INT32, &e, DBUS_TYPE_INVALID);
  }
  return index;
}

int AtspiBatch::setCaretOffset(int offset) {
  int index = add(Kind::boolean, kText, "SetCaretOffset");
  if (DBusMessage* m = calls_[index].message) {
    dbus_int32_t o = offset;
    dbus_message_append_args(m, DBUS_TYPE_INT32, &o, DBUS_TYPE_INVALID);
  }
  return index;
}

int AtspiBatch::deleteText(int start, int end) {
  int index = add(Kind::boolean, kEditableText, "DeleteText");
  if (DBusMessage* m = calls_[index].message) {
    dbus_int32_t s = start, e = end;
    dbus_message_append_args(m, DBUS_TYPE_INT32, &s, DBUS_TYPE_INT32, &e, DBUS_TYPE_INVALID);
  }
  return index;
}

bool AtspiBatch::run(int timeoutMs) {
  if (!connection_) return false;
  std::vector<DBusPendingCall*> pending(calls_.size(), nullptr);
  bool sent = true;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    // Both checks are needed: on a closed connection libdbus reports success but leaves the
    // pending call null. The remaining calls are still sent and awaited.
    if (!calls_[i].message ||
        !dbus_connection_send_with_reply(connection_, calls_[i].message, &pending[i], timeoutMs) ||
        !pending[i]) {
      sent = false;
    }
  }
  // Pushes out the queued messages before the first wait. Each timeout counts from its own
  // sending, so three silent calls at 20 ms cost about 20 ms, not 60.
  dbus_connection_flush(connection_);
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!pending[i]) continue;
    dbus_pending_call_block(pending[i]);
    // The stolen reply now belongs to the call and is freed by the destructor.
    calls_[i].reply = dbus_pending_call_steal_reply(pending[i]);
    dbus_pending_call_unref(pending[i]);
    DBusMessage* reply = calls_[i].reply;
    if (!reply) {
      timedOut_ = true;
    } else if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR &&
               isTimeoutError(dbus_message_get_error_name(reply))) {
      timedOut_ = true;
    }
  }
  return sent;
}

DBusMessage* AtspiBatch::answer(int index, Kind kind) const {
  if (index < 0 || static_cast<std::size_t>(index) >= calls_.size()) return nullptr;
  const Call& call = calls_[static_cast<std::size_t>(index)];
  // The kind must match the reader: a caret index passed to range() gives null rather than a
  // misread reply.
  if (call.kind != kind || !call.reply) return nullptr;
  if (dbus_message_get_type(call.reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return nullptr;
  return call.reply;
}

std::optional<std::pair<int, int>> AtspiBatch::range(int index) const {
  DBusMessage* reply = answer(index, Kind::range);
  dbus_int32_t start = 0, end = 0;
  if (!reply || !dbus_message_get_args(reply, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32,
                                       &end, DBUS_TYPE_INVALID)) {
    return std::nullopt;
  }
  return std::pair<int, int>{start, end};
}

std::optional<int> AtspiBatch::integer(int index) const {
  DBusMessage* reply = answer(index, Kind::integerProperty);
  DBusMessageIter iter, variant;
  if (!reply || !dbus_message_iter_init(reply, &iter) ||
      dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT) {
    return std::nullopt;
  }
  // Properties.Get wraps its value in a variant, so the integer is read one level down.
  dbus_message_iter_recurse(&iter, &variant);
  if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_INT32) return std::nullopt;
  dbus_int32_t value = 0;
  dbus_message_iter_get_basic(&variant, &value);
  return value;
}

std::optional<std::string> AtspiBatch::text(int index) const {
  DBusMessage* reply = answer(index, Kind::text);
  const char* value = nullptr;
  if (!reply ||
      !dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &value, DBUS_TYPE_INVALID)) {
    return std::nullopt;
  }
  // The string points into the reply, so it is copied to outlive the batch.
  return std::string(value ? value : "");
}

std::optional<bool> AtspiBatch::done(int index) const {
  DBusMessage* reply = answer(index, Kind::boolean);
  // dbus_bool_t is 32 bits wide; a C++ bool would be too small here. False means the application
  // answered no, an empty optional that no usable answer came.
  dbus_bool_t value = FALSE;
  if (!reply ||
      !dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &value, DBUS_TYPE_INVALID)) {
    return std::nullopt;
  }
  return value != FALSE;
}

}  // namespace kavrin::linux_desktop
