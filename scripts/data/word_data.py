#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Running text out of unpacked Debian packages: word-frequency tables and the
held-out evaluation corpus of the accuracy benchmark.

  word_data.py tables LANG OUT.tsv DIR...   count the words of every document under DIR...
  word_data.py corpus LANG OUT.txt LIMIT DIR...
                                            running text, one paragraph a line, the first
                                            LIMIT bytes (documents in sorted order)

Manual pages (roff, gzipped) and HTML pages are read; code, examples and markup are left
out. Only standard-library Python, so the result depends on the packages alone.
"""
import gzip
import html
import html.parser
import os
import re
import sys
import unicodedata

ALPHABETS = {
    "en": "abcdefghijklmnopqrstuvwxyz",
    "ru": "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    "de": "abcdefghijklmnopqrstuvwxyzäöüß",
    "es": "abcdefghijklmnopqrstuvwxyzñáéíóúü",
    "fr": "abcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ",
    "uk": "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя",
}

# ---------------------------------------------------------------- manual pages

ESCAPES = [
    (re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\s[+-]?\d+"), ""),
    (re.compile(r"\\\*(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\\((..)"), " "),
    (re.compile(r"\\\[[^\]]*\]"), " "),
    (re.compile(r"\\[&c/,!%|^:]"), ""),
    (re.compile(r"\\[-e]"), "-"),
    (re.compile(r"\\(.)"), r"\1"),
]
TEXT_MACROS = {"B", "I", "BI", "IB", "BR", "RB", "IR", "RI", "SM", "SB", "SH", "SS", "IP", "TP",
               "HP", "LP", "PP", "P"}
CODE_START = {"nf", "EX"}
CODE_END = {"fi", "EE"}


def roff_paragraphs(data):
    text = data.decode("utf-8", "replace")
    paragraphs, current, code = [], [], False

    def flush():
        if current:
            paragraphs.append(" ".join(current))
            current.clear()

    for line in text.splitlines():
        if line.startswith((".\\\"", "'\\\"", "\\\"")):
            continue
        if line.startswith((".", "'")):
            parts = line[1:].strip().split(None, 1)
            macro = parts[0] if parts else ""
            if macro in CODE_START:
                flush()
                code = True
                continue
            if macro in CODE_END:
                code = False
                continue
            if macro in ("SH", "SS", "PP", "LP", "P", "TP", "IP", "HP", "sp", "br"):
                flush()
            if macro in TEXT_MACROS and len(parts) > 1 and macro not in ("IP", "TP"):
                current.append(parts[1].replace('"', ""))
            continue
        if code:
            continue
        for pattern, replacement in ESCAPES:
            line = pattern.sub(replacement, line)
        if line.strip():
            current.append(line.strip())
        else:
            flush()
    flush()
    return paragraphs


# ---------------------------------------------------------------- HTML

SKIP = {"pre", "code", "tt", "kbd", "samp", "var", "script", "style", "head", "title", "a",
        "cmd", "input", "output", "screen", "key", "keyseq", "sys", "file", "info", "credit",
        "license", "desc"}
BLOCK = {"p", "div", "li", "dd", "dt", "td", "th", "h1", "h2", "h3", "h4", "h5", "h6", "br",
         "tr", "table", "ul", "ol", "dl", "section", "blockquote", "item", "title", "note",
         "terms", "list", "steps"}


class TextParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.paragraphs, self.current, self.skip = [], [], 0

    def flush(self):
        text = " ".join("".join(self.current).split())
        if text:
            self.paragraphs.append(text)
        self.current = []

    def handle_starttag(self, tag, attrs):
        if tag in SKIP and tag != "a":
            self.skip += 1
        if tag in BLOCK:
            self.flush()

    def handle_endtag(self, tag):
        if tag in SKIP and tag != "a" and self.skip:
            self.skip -= 1
        if tag in BLOCK:
            self.flush()

    def handle_data(self, data):
        if not self.skip:
            self.current.append(data)


def html_paragraphs(data):
    parser = TextParser()
    parser.feed(data.decode("utf-8", "replace"))
    parser.close()
    parser.flush()
    return parser.paragraphs


# ---------------------------------------------------------------- documents


def documents(dirs):
    """(path, paragraphs) of every manual page and HTML page under dirs, sorted by path."""
    found = []
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                path = os.path.join(root, name)
                if "/man/" in path and name.endswith(".gz") and "/doc/" not in path:
                    found.append((path, "roff"))
                elif name.endswith((".html", ".htm", ".page")):
                    found.append((path, "html"))
    for path, kind in sorted(found):
        with open(path, "rb") as f:
            data = f.read()
        if kind == "roff":
            try:
                data = gzip.decompress(data)
            except OSError:
                continue
            yield path, roff_paragraphs(data)
        else:
            yield path, html_paragraphs(data)


# Letters, with the apostrophes inside a word ("don't", "l'homme"): such a word is left out
# whole rather than counted as the fragments "don" and "t".
WORD = re.compile(r"[^\W\d_]+(?:['\u2019][^\W\d_]+)*", re.UNICODE)


def words_of(text, alphabet):
    for match in WORD.finditer(unicodedata.normalize("NFC", text)):
        word = match.group(0).lower()
        if all(c in alphabet for c in word):
            yield word


def in_language(paragraph, alphabet):
    """Most of the paragraph's letters belong to the language's alphabet."""
    letters = [c.lower() for c in paragraph if c.isalpha()]
    if len(letters) < 20:
        return False
    inside = sum(1 for c in letters if c in alphabet)
    return inside >= 0.9 * len(letters)


def tables(language, out, dirs):
    alphabet = set(ALPHABETS[language])
    counts, total, docs = {}, 0, 0
    for _, paragraphs in documents(dirs):
        docs += 1
        for paragraph in paragraphs:
            if not in_language(paragraph, alphabet):
                continue
            for word in words_of(paragraph, alphabet):
                counts[word] = counts.get(word, 0) + 1
                total += 1
    kept = sorted(((c, w) for w, c in counts.items() if c >= 2), key=lambda x: (-x[0], x[1]))
    with open(out, "w", encoding="utf-8") as f:
        f.write(f"# kavrin word frequencies, language {language}\n")
        f.write(f"# {docs} documents, {total} words, {len(counts)} distinct; "
                f"forms seen at least twice: {len(kept)}\n")
        f.write("# format: lower-case word TAB count, most frequent first\n")
        for c, w in kept:
            f.write(f"{w}\t{c}\n")


def corpus(language, out, limit, dirs):
    """Paragraphs spread evenly over all the documents (every k-th), up to `limit` bytes."""
    alphabet = set(ALPHABETS[language])
    seen, paragraphs = set(), []
    for _, document in documents(dirs):
        for paragraph in document:
            paragraph = unicodedata.normalize("NFC", paragraph)
            if in_language(paragraph, alphabet) and paragraph not in seen:
                seen.add(paragraph)
                paragraphs.append(paragraph)
    total = sum(len(p.encode("utf-8")) + 1 for p in paragraphs)
    step = max(1, -(-total // limit))
    written = 0
    with open(out, "w", encoding="utf-8") as f:
        for paragraph in paragraphs[::step]:
            size = len(paragraph.encode("utf-8")) + 1
            if written + size > limit:
                break
            f.write(paragraph + "\n")
            written += size


def main():
    mode, language, out = sys.argv[1:4]
    if mode == "tables":
        tables(language, out, sys.argv[4:])
    elif mode == "corpus":
        corpus(language, out, int(sys.argv[4]), sys.argv[5:])
    else:
        sys.exit(f"unknown mode {mode}")


if __name__ == "__main__":
    main()
