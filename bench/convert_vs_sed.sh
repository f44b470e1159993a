#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Throughput of `kavrin --convert` on a large file, against sed doing the same character
# mapping (sed's y command) on the same file. Both directions: a text typed in the
# English layout (converted to Russian) and one typed in the Russian layout.
#
#   bench/convert_vs_sed.sh [path/to/kavrin] [size in MiB] [runs]
#
# Build kavrin with -DCMAKE_BUILD_TYPE=Release first. Prints the best of `runs` for each.
set -euo pipefail

kavrin=${1:-build-release/app/kavrin}
size_mib=${2:-100}
runs=${3:-3}
export LC_ALL=C.UTF-8  # sed's y command maps characters, not bytes, only in a UTF-8 locale

if ! printf 'ghbdtn' | "$kavrin" --convert >/dev/null 2>&1; then
  echo "convert_vs_sed: '$kavrin --convert' does not run" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$((size_mib * 1024 * 1024))

# yes ends by SIGPIPE when head has had enough.
set +o pipefail
# Text with capitals, punctuation, brackets and line breaks, cut at an exact size (and,
# for the Cyrillic file, at a character boundary, so that both tools see the same text).
yes 'ghbdtn, rfr ltkf? Z gbie ntrcn d ytghfdbkmyjq hfcrkflrt. Ghbdtn [jhjij! Yjdsq ltym' |
  head -c "$bytes" > "$work/latin.txt"
yes 'руддщ цщкдв, ерш шы ф еуые щт еру цкщтп дфнщген. Руддщ ерукуб пщщв ьщктштп!' |
  head -c "$bytes" | { iconv -f UTF-8 -t UTF-8 -c 2>/dev/null || true; } > "$work/cyrillic.txt"
set -o pipefail

latin_keys="qwertyuiop[]asdfghjkl;'zxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"
latin_to="йцукенгшщзхъфывапролджэячсмитьЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ"
cyr_keys="ёйцукенгшщзхъфывапролджэячсмитьбюЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"
# Upper-case Ё becomes the grave accent like ё: upper-casing punctuation changes nothing.
cyr_to="\`qwertyuiop[]asdfghjkl;'zxcvbnm,.\`QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,."

best() {  # best wall time in seconds of running "$@" `runs` times
  local best_time="" t start end
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z $best_time ]] || (($(echo "$t < $best_time" | bc -l))); then best_time=$t; fi
  done
  echo "$best_time"
}

report() {  # name file kavrin_time sed_time
  local mib
  mib=$(echo "$(stat -c %s "$2") / 1048576" | bc -l)
  printf '%-9s %7.1f MiB  kavrin %6.3f s %7.1f MiB/s   sed %6.3f s %7.1f MiB/s   kavrin/sed %5.2fx\n' \
    "$1" "$mib" "$3" "$(echo "$mib / $3" | bc -l)" "$4" "$(echo "$mib / $4" | bc -l)" \
    "$(echo "$4 / $3" | bc -l)"
}

for name in latin cyrillic; do
  file="$work/$name.txt"
  if [[ $name == latin ]]; then from=$latin_keys to=$latin_to; else from=$cyr_keys to=$cyr_to; fi
  k=$(best sh -c '"$1" --convert < "$2" > "$3"' _ "$kavrin" "$file" "$work/kavrin.out")
  s=$(best sh -c 'sed "y/$1/$2/" < "$3" > "$4"' _ "$from" "$to" "$file" "$work/sed.out")
  report "$name" "$file" "$k" "$s"
  if cmp -s "$work/kavrin.out" "$work/sed.out"; then
    echo "          outputs identical"
  else
    echo "          outputs differ (sed maps characters blindly; kavrin follows the converter's rules)"
  fi
done
