#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a text of the program has no finished translation.

lupdate collects the texts of the sources into copies of the committed .ts files; each
copy must then hold a finished translation of every text (every plural form of a %n
text), and no text the sources no longer have. The fix is
`cmake --build <build> --target update_translations`, then translating what it added.
"""
import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def problems(path):
    found = []
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            translation = message.find("translation")
            where = f"{os.path.basename(path)}: {name}: {source!r}"
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("unfinished", "missing"):
                found.append(f"{where}: not translated")
                continue
            if kind in ("vanished", "obsolete"):
                found.append(f"{where}: no longer in the sources")
                continue
            forms = translation.findall("numerusform")
            if message.get("numerus") == "yes":
                if not forms or any(not (f.text or "").strip() for f in forms):
                    found.append(f"{where}: a plural form is empty")
            elif not (translation.text or "").strip():
                found.append(f"{where}: the translation is empty")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("--plural-only", action="append", default=[],
                        help="a .ts of the source language: only its plural forms")
    parser.add_argument("--lupdate-option", action="append", default=[],
                        help="options passed on to lupdate (-I folders), comma-separated")
    parser.add_argument("ts", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    options = [o for value in args.lupdate_option for o in value.split(",") if o]
    copies = []
    for group, extra in ((args.ts, []), (args.plural_only, ["-pluralonly"])):
        group_copies = []
        for ts in group:
            copy = os.path.join(args.work, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            group_copies.append(copy)
        if group_copies:
            subprocess.run([args.lupdate, "-silent", "-locations", "none", "-no-ui-lines",
                            "-source-language", "ru", *extra, *options, "@" + args.sources,
                            "-ts", *group_copies], check=True, stdout=subprocess.DEVNULL)
        copies += group_copies
    found = [line for copy in copies for line in problems(copy)]
    if found:
        for line in found[:60]:
            print("untranslated:", line, file=sys.stderr)
        if len(found) > 60:
            print(f"untranslated: ... and {len(found) - 60} more", file=sys.stderr)
        print("check-translations: run `cmake --build <build> --target update_translations` "
              "and translate the texts it adds to app/i18n/kavrin_*.ts", file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w") as stamp:
            stamp.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
