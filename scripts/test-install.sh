#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks that the files are in
# their places, that the desktop entries and MIME types are valid, and that
# the installed programs find their shipped data (kartello under Xvfb).
set -u
build=$1
prefix=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for f in bin/kartello bin/kartello-batch bin/lynkette \
         share/kartello/ZovLabels.dat share/kartello/AmericanEnglish.dic share/kartello/kartello.png share/kartello/help/index.html \
         share/applications/kartello.desktop share/applications/kartello-web.desktop \
         share/icons/hicolor/48x48/apps/kartello.png share/icons/hicolor/256x256/apps/kartello.png \
         share/mime/packages/kartello.xml; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
grep -q '^application/x-kartello-label:\*\.lbl$' "$prefix/share/mime/globs" || fail ".lbl type"
grep -q '^application/x-kartello-database:\*\.dbl$' "$prefix/share/mime/globs" || fail ".dbl type"

# The programs keep their files here, not in the user's folders.
export KARTELLO_DATA_DIR=$prefix/data XDG_CONFIG_HOME=$prefix/config
"$prefix/bin/kartello-batch" stocks | grep -q "Avery 5160" || fail "installed kartello-batch finds no catalogue"
rm -rf "$KARTELLO_DATA_DIR"

# The installed program: close the splash, click into the window (no window
# manager gives it the focus), File > New > Label (Ctrl+Shift+N),
# OK the preselected stock. The catalogue it shows is copied from the shipped one.
export prefix
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  # A real window on the X server, whatever platform the other tests use.
  QT_QPA_PLATFORM=xcb "$prefix/bin/kartello" & pid=$!
  # Wait for the window rather than a fixed time: a loaded machine starts slowly.
  for i in $(seq 120); do xdotool search --onlyvisible --name Kartello >/dev/null 2>&1 && break; sleep 0.5; done
  sleep 1; xdotool mousemove 200 150 key Escape; sleep 1; xdotool click 1; sleep 0.5
  xdotool key ctrl+shift+n
  for i in $(seq 120); do [ -f "$KARTELLO_DATA_DIR/ZovLabels.dat" ] && break; sleep 0.5; done
  sleep 1; xdotool key Return; sleep 2
  alive=no; kill -0 $pid 2>/dev/null && alive=yes
  kill $pid; wait $pid 2>/dev/null
  [ $alive = yes ]' || fail "the installed kartello did not keep running"
cmp -s "$prefix/data/ZovLabels.dat" "$prefix/share/kartello/ZovLabels.dat" || fail "the installed kartello did not find its catalogue"
echo "install into a prefix: 1 passed, 0 failed"
