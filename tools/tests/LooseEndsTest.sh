#!/usr/bin/env bash
# kartello-batch: the command list names each command once, and output kinds
# follow the extension whatever its case.
set -u
batch=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KARTELLO_DATA_DIR=$work/data
fail() { echo "FAIL: $*"; exit 1; }

list=$("$batch" --help) || fail "--help"
dups=$(awk '/^  [a-z]/ {print $1}' <<<"$list" | sort | uniq -d)
[ -z "$dups" ] || fail "listed more than once: $dups"
grep -q "^  info " <<<"$list" || fail "info is not listed"

# Builds without the Qt backends (the sanitizer build) have no render command.
if ! grep -q "^  render " <<<"$list"; then
  echo "batch loose ends: 1 passed, 0 failed (render not in this build)"
  exit 0
fi
"$batch" new --stock "Avery 5160" "$work/a.lbl" >/dev/null || fail "new"
"$batch" render "$work/a.lbl" -o "$work/UPPER.PDF" >/dev/null || fail "render to .PDF"
[ "$(head -c 4 "$work/UPPER.PDF")" = "%PDF" ] || fail "X.PDF is not a PDF"
"$batch" render "$work/a.lbl" -o "$work/mixed.Png" >/dev/null || fail "render to .Png"
[ "$(head -c 4 "$work/mixed.Png" | tail -c 3)" = "PNG" ] || fail "X.Png is not a PNG"
echo "batch loose ends: 1 passed, 0 failed"
