#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the text modes' messages in every translated language as a C++ table, from the
Qt translation sources (contexts "TextModes" and "KavrinMain"), for the `kavrin` command, which links no Qt:
    text_mode_messages.py OUTPUT kavrin_LL.ts...
"""
import os
import sys
import xml.etree.ElementTree as ET


def literal(text):
    out = '"'
    for ch in text:
        if ch in '"\\':
            out += "\\" + ch
        elif ch == "\n":
            out += "\\n"
        else:
            out += ch
    return out + '"'


def main():
    output, sources = sys.argv[1], sys.argv[2:]
    rows = []
    for path in sources:
        language = os.path.basename(path)[len("kavrin_"):-len(".ts")]
        for context in ET.parse(path).getroot().iter("context"):
            name = context.findtext("name")
            if name not in ("TextModes", "KavrinMain"):
                continue
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is None or translation.get("type") in ("unfinished", "obsolete"):
                    continue
                rows.append("    {%s, %s, %s, %s}," % (literal(name), literal(language),
                                                       literal(message.findtext("source")),
                                                       literal(translation.text or "")))
    text = "// Written by text_mode_messages.py from the translation sources; do not edit.\n" + "\n".join(rows) + "\n"
    if not os.path.exists(output) or open(output, encoding="utf-8").read() != text:
        with open(output, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
