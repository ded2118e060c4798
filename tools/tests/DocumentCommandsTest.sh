#!/usr/bin/env bash
# kartello-batch new and info on label documents, end to end.
set -u
batch=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KARTELLO_DATA_DIR=$work/data
fail() { echo "FAIL: $*"; exit 1; }

"$batch" new --stock "Avery 5160" "$work/a.lbl" >/dev/null || fail "new with a unique prefix"
out=$("$batch" info "$work/a.lbl") || fail "info of a new document"
grep -qx "version: 9" <<<"$out" || fail "version line: $out"
grep -qx "pages: 1" <<<"$out" || fail "pages line"
grep -qx "across: 3" <<<"$out" || fail "across line"
grep -q "^stock: Avery 5160" <<<"$out" || fail "stock line"

"$batch" new --stock "Avery" "$work/b.lbl" 2>/dev/null; [ $? -eq 2 ] || fail "an ambiguous stock is exit 2"
"$batch" new "$work/c.lbl" 2>/dev/null; [ $? -eq 1 ] || fail "no stock is a usage error"
head -c 300 "$work/a.lbl" >"$work/short.lbl"
err=$("$batch" info "$work/short.lbl" 2>&1 >/dev/null); [ $? -eq 2 ] || fail "a damaged document is exit 2"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "one line of reason: $err"
"$batch" new --stock "Avery 5160" /nonexistent-folder/x.lbl 2>/dev/null; [ $? -eq 3 ] || fail "unwritable output is exit 3"
echo "batch document commands: 1 passed, 0 failed"
