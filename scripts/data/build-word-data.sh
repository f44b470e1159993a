#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the word-frequency tables (platform/linux/spell/data/) and the held-out
# evaluation corpus of the accuracy benchmark (bench/corpus/) from Debian packages.
#
# The packages are fetched with `apt-get download` at the versions named below (Debian 12),
# unpacked into a scratch folder, and never installed. The tables and the corpus come
# from different packages, so the benchmark measures text the tables have not seen.
# Usage: scripts/data/build-word-data.sh [SCRATCH_DIR [LANG...]]
#   (default: build/word-data, every language below; only the packages the languages
#   named read are fetched)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="${1:-$root/build/word-data}"
tables_dir="$root/platform/linux/spell/data"
corpus_dir="$root/bench/corpus"
corpus_bytes=300000

# package=version
packages=(
  manpages=6.03-2 manpages-dev=6.03-2
  manpages-ru=4.18.1-1 manpages-ru-dev=4.18.1-1
  manpages-de=4.18.1-1 manpages-es=4.18.1-1 manpages-fr=4.18.1-1 manpages-uk=4.18.1-1
  libreoffice-help-en-us=4:7.4.7-1+deb12u14 libreoffice-help-ru=4:7.4.7-1+deb12u14
  libreoffice-help-de=4:7.4.7-1+deb12u14 libreoffice-help-es=4:7.4.7-1+deb12u14
  libreoffice-help-fr=4:7.4.7-1+deb12u14
  gnome-user-docs=43.0-2 gimp-help-en=2.10.34-2 gimp-help-ru=2.10.34-2
  gimp-help-de=2.10.34-2 gimp-help-es=2.10.34-2 gimp-help-fr=2.10.34-2 gimp-help-uk=2.10.34-2
  installation-guide-amd64=20230508+deb12u1
  debian-edu-doc-de=2.12.23~deb12u1 debian-edu-doc-es=2.12.23~deb12u1
  debian-edu-doc-fr=2.12.23~deb12u1 freedombox-doc-es=23.6.2+deb12u2
  apt=2.6.2 dpkg=1.21.23
  debian-faq=11.1 debian-faq-ru=11.1
  maint-guide=1.2.53 maint-guide-ru=1.2.53 maint-guide-de=1.2.53 maint-guide-es=1.2.53
  maint-guide-fr=1.2.53
  developers-reference=12.18 developers-reference-ru=12.18 developers-reference-de=12.18
  developers-reference-fr=12.18
  aptitude-doc-en=0.8.13-5 aptitude-doc-ru=0.8.13-5
  debian-reference-en=2.100 debian-reference-es=2.100
)

# Tables: language -> package[:folder inside it] ...
declare -A table_sources=(
  [en]="manpages:usr/share/man manpages-dev:usr/share/man libreoffice-help-en-us gnome-user-docs:usr/share/help/C gimp-help-en"
  [ru]="manpages-ru manpages-ru-dev libreoffice-help-ru gnome-user-docs:usr/share/help/ru gimp-help-ru"
  [de]="manpages-de libreoffice-help-de gnome-user-docs:usr/share/help/de gimp-help-de installation-guide-amd64:usr/share/doc/installation-guide-amd64/de debian-edu-doc-de"
  [es]="manpages-es libreoffice-help-es gnome-user-docs:usr/share/help/es gimp-help-es installation-guide-amd64:usr/share/doc/installation-guide-amd64/es debian-edu-doc-es freedombox-doc-es apt:usr/share/man/es dpkg:usr/share/man/es"
  [fr]="manpages-fr libreoffice-help-fr gnome-user-docs:usr/share/help/fr gimp-help-fr installation-guide-amd64:usr/share/doc/installation-guide-amd64/fr debian-edu-doc-fr"
  [uk]="manpages-uk gnome-user-docs:usr/share/help/uk gimp-help-uk"
)
# Evaluation corpus: other documents entirely. No table reads a translation of a document
# held out in any language (the FAQ, Debian Reference, the aptitude manual): the decision
# also asks the other languages' tables, and a translation keeps the original's names and
# terms.
declare -A corpus_sources=(
  [en]="debian-faq maint-guide developers-reference aptitude-doc-en debian-reference-en"
  [ru]="debian-faq-ru maint-guide-ru developers-reference-ru aptitude-doc-ru"
  [de]="maint-guide-de developers-reference-de"
  [es]="maint-guide-es debian-reference-es"
  [fr]="maint-guide-fr developers-reference-fr"
)
# Debian 12 has no Ukrainian translation of the held-out documents: Ukrainian has a table
# and no evaluation corpus.

languages=("${@:2}")
[ ${#languages[@]} -gt 0 ] || languages=(en ru de es fr uk)

# The packages the chosen languages read.
needed=" "
for lang in "${languages[@]}"; do
  [ -n "${table_sources[$lang]+set}" ] || { echo "no sources for language '$lang'" >&2; exit 2; }
  for source in ${table_sources[$lang]} ${corpus_sources[$lang]:-}; do needed+="${source%%:*} "; done
done

mkdir -p "$scratch/debs" "$scratch/unpacked" "$tables_dir" "$corpus_dir"
cd "$scratch/debs"
for entry in "${packages[@]}"; do
  name="${entry%%=*}"
  [[ "$needed" == *" $name "* ]] || continue
  if [ ! -d "$scratch/unpacked/$name" ]; then
    apt-get download -q "$entry"
    deb=$(ls "${name}"_*.deb | head -n1)
    mkdir -p "$scratch/unpacked/$name"
    dpkg-deb -x "$deb" "$scratch/unpacked/$name"
  fi
done

folders() {
  local out=()
  for source in $1; do
    local name="${source%%:*}" sub=""
    [[ "$source" == *:* ]] && sub="${source#*:}"
    out+=("$scratch/unpacked/$name/$sub")
  done
  printf '%s\n' "${out[@]}"
}

versions() {
  for source in $1; do
    local name="${source%%:*}"
    for entry in "${packages[@]}"; do
      [ "${entry%%=*}" = "$name" ] && printf '%s ' "$entry"
    done
  done
}

for lang in "${languages[@]}"; do
  mapfile -t dirs < <(folders "${table_sources[$lang]}")
  python3 "$root/scripts/data/word_data.py" tables "$lang" "$scratch/$lang.tsv" "${dirs[@]}"
  { echo "# sources (Debian 12): $(versions "${table_sources[$lang]}")"; cat "$scratch/$lang.tsv"; } \
    > "$tables_dir/words-$lang.tsv"
  if [ -z "${corpus_sources[$lang]:-}" ]; then
    echo "$lang: $(sed -n 3p "$tables_dir/words-$lang.tsv") (no evaluation corpus)"
    continue
  fi
  mapfile -t dirs < <(folders "${corpus_sources[$lang]}")
  python3 "$root/scripts/data/word_data.py" corpus "$lang" "$scratch/$lang.txt" "$corpus_bytes" "${dirs[@]}"
  { echo "# sources (Debian 12): $(versions "${corpus_sources[$lang]}")"; cat "$scratch/$lang.txt"; } \
    > "$corpus_dir/$lang.txt"
  echo "$lang: $(sed -n 3p "$tables_dir/words-$lang.tsv") corpus $(wc -c < "$corpus_dir/$lang.txt") bytes"
done
