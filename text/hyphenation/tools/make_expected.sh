#!/bin/sh
# Regenerates text/tests/data/tex_hyphenation.txt: a sample of words from
# Debian's wamerican word list with the hyphenation points that TeX itself
# finds with the same patterns (plain TeX's \showhyphens, with left and right
# minimums of 1 so that every pattern point shows). Run once; the tests read
# the committed table and need no TeX.
#
# Left out of the sample: TeX's \hyphenation exceptions (they override the
# patterns in TeX), and words that our two extra rules change (a doubled last
# letter, a leading "anti" in words of 8 letters or more); those rules have
# tests of their own.
set -eu
here=$(dirname "$0")
out=$here/../../tests/data/tex_hyphenation.txt
words=/usr/share/dict/words
if ! command -v tex > /dev/null || [ ! -f "$words" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    texlive-base texlive-binaries wamerican
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -E '^[a-z]{3,}$' "$words" |
  grep -Evx 'as(so)?ciates?|declination|obligatory|philanthropic|presents?|projects?|reciprocity|recognizance|reformation|retribution|table' |
  grep -Ev '(.)\1$' |
  awk '!(length($0) >= 8 && substr($0, 1, 4) == "anti")' |
  awk 'NR % 97 == 0' > "$work/words"
echo hyphenation >> "$work/words"

{
  printf '%s\n' '\lefthyphenmin=1 \righthyphenmin=1'
  sed 's/.*/\\showhyphens{&}/' "$work/words"
  printf '%s\n' '\end'
} > "$work/sample.tex"
(cd "$work" && max_print_line=1000 tex -interaction=batchmode sample.tex > /dev/null) || true

# Each word appears in the log as "[] \tenrm hy-phen-ation".
sed -n 's/^\[\] \\tenrm \(.*\)$/\1/p' "$work/sample.log" > "$work/hyphenated"
if [ "$(wc -l < "$work/hyphenated")" -ne "$(wc -l < "$work/words")" ]; then
  echo "TeX did not show every word" >&2
  exit 1
fi
{
  printf '%s\n' '# word<TAB>hyphenated form by TeX (plain TeX, hyphen.tex, \lefthyphenmin=1 \righthyphenmin=1)'
  paste "$work/words" "$work/hyphenated"
} > "$out"
echo "wrote $(wc -l < "$work/words") words to $out"
