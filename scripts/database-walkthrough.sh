#!/bin/bash
# Drives a database window under Xvfb as a person would and keeps screenshots
# in OUT (default /tmp/kartello-walk): Ctrl+N makes walk.dbl, a name, a city,
# a state and a bad ZIP are typed with Tab between fields (the ZIP message
# shows), the ZIP is put right, Enter stores, File -> Close All closes; then
# Ctrl+O opens BIG (a database of many records, made by
# build/app/database_window_bench BIG when missing) and End goes to its last
# record. Run from the build's parent folder: xvfb-run -a -s "-screen 0 1280x1024x24" scripts/database-walkthrough.sh
set -e
OUT=${OUT:-/tmp/kartello-walk}
BIG=${BIG:-$OUT/big.dbl}
mkdir -p "$OUT"
export KARTELLO_DATA_DIR="$OUT/data"
mkdir -p "$KARTELLO_DATA_DIR"
rm -f "$OUT/walk.dbl" "$OUT/walk.idx"
[ -f "$BIG" ] || QT_QPA_PLATFORM=offscreen build/app/database_window_bench "$BIG" > /dev/null
build/app/kartello & P=$!
trap 'kill $P 2>/dev/null || true' EXIT
sleep 6
xdotool key Escape; sleep 0.5
W=$(xdotool search --onlyvisible --class kartello | head -1)
shot() { import -window root "$OUT/$1.png"; }
# Without a window manager the keyboard goes back to the main window by hand.
focus() { xdotool windowfocus "$W"; sleep 0.5; }
xdotool windowsize "$W" 1200 900; focus
xdotool key ctrl+n; sleep 2
xdotool type --delay 30 "$OUT/walk.dbl"; xdotool key Return; sleep 2; focus
xdotool type --delay 30 Ann; xdotool key Tab; xdotool type --delay 30 Smith
for i in 1 2 3 4 5; do xdotool key Tab; sleep 0.2; done
xdotool type --delay 30 Springfield; xdotool key Tab; xdotool type --delay 30 il; xdotool key Tab
xdotool type --delay 30 1234567; xdotool key Tab; sleep 1
shot 1-bad-zip
xdotool key Return; sleep 1; focus
xdotool key ctrl+a; xdotool type --delay 30 627011234; xdotool key Tab; sleep 0.5
xdotool key Return; sleep 1
shot 2-stored
xdotool key alt+f; sleep 0.5; xdotool key c; sleep 1
build/tools/kartello-batch records "$OUT/walk.dbl" | tee "$OUT/records.txt"
focus
xdotool key ctrl+o; sleep 2
xdotool type --delay 20 "$BIG"; xdotool key Return; sleep 4; focus
shot 3-opened
xdotool key End; sleep 1
shot 4-end
