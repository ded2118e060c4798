#!/bin/sh
# kartello-batch stocks against a fresh data folder: listing the shipped
# catalogue, importing, and exit status 2 with one line for damaged input.
# usage: StocksCommandTest.sh KARTELLO_BATCH FIXTURE_XML
set -u
batch=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KARTELLO_DATA_DIR="$work/data"
fail() { echo "FAIL: $*"; exit 1; }

"$batch" stocks > "$work/list" || fail "listing exits $?"
grep -q "^Avery 5160 Address Labels	1	2.625	1	3 x 10$" "$work/list" || fail "no Avery 5160 row"
[ "$(wc -l < "$work/list")" -gt 1400 ] || fail "the shipped catalogue is short"
"$batch" stocks --category 6 | cut -f2 | sort -u | grep -qx 6 || fail "category filter"

before=$(wc -l < "$work/list")
"$batch" stocks --import "$fixture" > "$work/out" 2> /dev/null || fail "import exits $?"
grep -qx "added: 6" "$work/out" || fail "added count"
grep -qx "skipped: 7" "$work/out" || fail "skipped count"
[ "$("$batch" stocks | wc -l)" -eq $((before + 6)) ] || fail "import did not add 6"
"$batch" stocks --category 1 | grep -q "^Test C2 Round Stickers & Seals ®	1	" || fail "names are not shown in UTF-8"

printf '<Glabels-templates>\n<Template>' > "$work/bad.xml"
"$batch" stocks --import "$work/bad.xml" > /dev/null 2> "$work/err"
[ $? -eq 2 ] || fail "malformed XML does not exit 2"
[ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "bad.xml: line 2" "$work/err" || fail "XML reason: $(cat "$work/err")"

# Category 0 in the third record.
printf '\000\000\000\000' | dd of="$KARTELLO_DATA_DIR/ZovLabels.dat" bs=1 seek=$((8 + 2 * 208 + 184)) conv=notrunc 2> /dev/null
cp "$KARTELLO_DATA_DIR/ZovLabels.dat" "$work/damaged"
listed=$("$batch" stocks 2> "$work/err") || fail "a catalogue with one damaged record does not list the others"
[ "$(wc -l <<EOF_
$listed
EOF_
)" -eq $((before + 5)) ] || fail "the good stocks are not all listed"
[ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "label type 3 of .*category" "$work/err" || fail "catalogue reason: $(cat "$work/err")"
"$batch" stocks --import "$fixture" > /dev/null 2>&1 || fail "importing next to a damaged record exits $?"
# The damaged record is carried, unchanged, at the end of the saved file.
size=$(wc -c < "$KARTELLO_DATA_DIR/ZovLabels.dat")
tail -c 208 "$KARTELLO_DATA_DIR/ZovLabels.dat" > "$work/last"
dd if="$work/damaged" of="$work/bad" bs=1 skip=$((8 + 2 * 208)) count=208 2> /dev/null
cmp -s "$work/last" "$work/bad" || fail "the damaged record was not kept"
[ $(( (size - 8) % 208 )) -eq 0 ] || fail "the saved catalogue has a partial record"

"$batch" stocks --category 12 > /dev/null 2>&1
[ $? -eq 1 ] || fail "a bad category is not a usage error"
echo "ok"
