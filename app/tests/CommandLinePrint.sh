#!/bin/sh
# kartello -pt FILE.lbl QUEUE prints without a dialog and exits: a private
# CUPS scheduler (own configuration folder and socket, nothing of the
# system's touched) with a queue on the cups-pdf backend takes the job.
#   CommandLinePrint.sh KARTELLO KARTELLO_BATCH
# Prints "ok", "skip: ..." or "fail: ...".
set -u
app=$1 batch=$2
if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ]; then
  echo "skip: cupsd or cups-pdf is not installed"
  exit 0
fi
T=$(mktemp -d /tmp/kartello-cmdline.XXXXXX) || exit 1
mkdir -p "$T/spool" "$T/tmp" "$T/cache" "$T/state" "$T/log" "$T/data" "$T/config"
chmod 755 "$T"
chmod 1777 "$T/spool" "$T/tmp"
printf 'Listen %s/sock\nLogLevel info\nWebInterface No\nBrowsing Off\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n' "$T" >"$T/cupsd.conf"
printf 'ServerRoot %s\nRequestRoot %s/spool\nTempDir %s/tmp\nCacheDir %s/cache\nStateDir %s/state\nErrorLog %s/log/error_log\nAccessLog %s/log/access_log\nPageLog %s/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n' \
  "$T" "$T" "$T" "$T" "$T" "$T" "$T" "$T" >"$T/cups-files.conf"
/usr/sbin/cupsd -c "$T/cupsd.conf" -s "$T/cups-files.conf" -f >"$T/log/cupsd" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$T"' EXIT
CUPS_SERVER=$T/sock KARTELLO_DATA_DIR=$T/data XDG_CONFIG_HOME=$T/config QT_QPA_PLATFORM=offscreen
export CUPS_SERVER KARTELLO_DATA_DIR XDG_CONFIG_HOME QT_QPA_PLATFORM
i=0
while [ ! -S "$T/sock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
lpadmin -p KartelloCmdLine -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null || { echo "fail: lpadmin"; exit 1; }
"$batch" new --stock "Avery L7160" "$T/cmdline-sheet.lbl" >/dev/null || { echo "fail: new"; exit 1; }
touch "$T/marker"
sleep 1
timeout 60 "$app" -pt "$T/cmdline-sheet.lbl" NoSuchQueue >/dev/null 2>&1
missing=$?
[ $missing -eq 2 ] || { echo "fail: a missing queue gave exit $missing"; exit 1; }
timeout 60 "$app" -pt "$T/cmdline-sheet.lbl" KartelloCmdLine >"$T/log/app" 2>&1 || { echo "fail: kartello -pt"; cat "$T/log/app"; exit 1; }
i=0
while [ -n "$(lpstat -W not-completed -o 2>/dev/null)" ] && [ $i -lt 120 ]; do sleep 0.5; i=$((i + 1)); done
out=
i=0
while [ -z "$out" ] && [ $i -lt 60 ]; do
  out=$(find "$HOME/PDF" -maxdepth 1 -name '*.pdf' -newer "$T/marker" 2>/dev/null | grep -F cmdline | head -n 1)
  [ -n "$out" ] || sleep 0.5
  i=$((i + 1))
done
[ -n "$out" ] || { echo "fail: the queue made no PDF"; tail -n 20 "$T/log/error_log"; exit 1; }
pages=$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ {print $2}')
rm -f "$out"
# One sheet: without a database the document prints a sheet of labels
# (an A4 stock, so that the sheet fits the queue's A4 paper untiled).
[ "$pages" = 1 ] || { echo "fail: $pages pages"; exit 1; }
echo ok
