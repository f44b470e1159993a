#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A Qt 5 window with the three kinds of text field the desktop suite types into.

Driven over stdin/stdout by the commands of field_commands.py (caret offsets in UTF-16
units here), and one of its own: "warnings" -> "warnings <N>", how many of Qt's own
warnings (QTextCursor::setPosition out of range and the like) it printed so far.
"""
import os
import sys

# Qt only talks to the accessibility bus when it believes a screen reader is on;
# the desktop suite has none, so it is asked to always register.
os.environ.setdefault("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1")
os.environ.setdefault("QT_ACCESSIBILITY", "1")

from PyQt5 import QtCore, QtWidgets  # noqa: E402

import field_commands  # noqa: E402
from field_commands import reply  # noqa: E402


class FieldsWindow(QtWidgets.QWidget):
    def __init__(self, title):
        super().__init__()
        self.setWindowTitle(title)
        self.resize(640, 360)
        layout = QtWidgets.QVBoxLayout(self)
        self.entry = QtWidgets.QLineEdit()
        self.entry.setObjectName("entry")
        self.entry.setAccessibleName("entry")
        self.area = QtWidgets.QPlainTextEdit()
        self.area.setObjectName("area")
        self.area.setAccessibleName("area")
        self.password = QtWidgets.QLineEdit()
        self.password.setObjectName("password")
        self.password.setAccessibleName("password")
        self.password.setEchoMode(QtWidgets.QLineEdit.Password)
        layout.addWidget(self.entry)
        layout.addWidget(self.area, 1)
        layout.addWidget(self.password)

    def widget(self, name):
        return {"entry": self.entry, "area": self.area, "password": self.password}[name]

    def text(self, name):
        if name == "area":
            return self.area.toPlainText()
        return self.widget(name).text()

    def set_text(self, name, text):
        if name == "area":
            self.area.setPlainText(text)
            self.area.moveCursor(self.area.textCursor().End)
        else:
            w = self.widget(name)
            w.setText(text)
            w.end(False)

    def insert(self, name, text):
        if name == "area":
            self.area.insertPlainText(text)
        else:
            self.widget(name).insert(text)

    def place(self, name, offset):
        if name == "area":
            cursor = self.area.textCursor()
            cursor.setPosition(offset)
            self.area.setTextCursor(cursor)
        else:
            self.widget(name).setCursorPosition(offset)

    def caret(self, name):
        if name == "area":
            return self.area.textCursor().position()
        return self.widget(name).cursorPosition()

    def focus_field(self, name):
        self.activateWindow()
        self.widget(name).setFocus()


WARNINGS = [0]


def on_message(kind, context, message):
    # Printed as Qt would, and counted: a reader that asks past the end of the text makes
    # QTextCursor warn.
    if kind != QtCore.QtDebugMsg:
        WARNINGS[0] += 1
    sys.stderr.write(message + "\n")


def main():
    QtCore.qInstallMessageHandler(on_message)
    app = QtWidgets.QApplication(sys.argv[:1])
    title = sys.argv[1] if len(sys.argv) > 1 else "Kavrin Qt fields"
    first = sys.argv[2] if len(sys.argv) > 2 else "entry"
    win = FieldsWindow(title)
    win.show()
    win.widget(first).setFocus()

    notifier = QtCore.QSocketNotifier(sys.stdin.fileno(), QtCore.QSocketNotifier.Read)

    def on_command():
        line = sys.stdin.readline()
        if not line:
            app.quit()
            return
        if line.strip() == "warnings":
            reply("warnings %d" % WARNINGS[0])
            return
        field_commands.handle(win, line, app.quit)

    notifier.activated.connect(on_command)
    QtCore.QTimer.singleShot(0, lambda: reply("ready %d" % int(win.winId())))
    sys.exit(app.exec_())


if __name__ == "__main__":
    main()
