#!/bin/sh
# Prints through a real CUPS queue without touching the system's CUPS: a
# private scheduler with its own configuration folder and socket, a queue on
# the cups-pdf backend, kartello-batch print --printer (Qt's QPrinter path),
# then the PDF the queue made: its pages, and the barcodes of its first page.
#   CupsQueue.sh KARTELLO_BATCH FILE.lbl FILE.dbl NAME_PART
# Prints "skip: ..." when cupsd or cups-pdf is missing, "fail: ..." on a
# failure, else "pages: N", "codes: ..." and "missing queue: STATUS".
set -u
batch=$1 lbl=$2 dbl=$3 part=$4
if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ]; then
  echo "skip: cupsd or cups-pdf is not installed"
  exit 0
fi
T=$(mktemp -d /tmp/kartello-cups.XXXXXX) || exit 1
mkdir -p "$T/spool" "$T/tmp" "$T/cache" "$T/state" "$T/log"
# The filters run as the scheduler's user, not as root.
chmod 755 "$T"
chmod 1777 "$T/spool" "$T/tmp"
cat > "$T/cupsd.conf" <<CONF
Listen $T/sock
LogLevel info
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$T/cups-files.conf" <<CONF
ServerRoot $T
RequestRoot $T/spool
TempDir $T/tmp
CacheDir $T/cache
StateDir $T/state
ErrorLog $T/log/error_log
AccessLog $T/log/access_log
PageLog $T/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
/usr/sbin/cupsd -c "$T/cupsd.conf" -s "$T/cups-files.conf" -f >"$T/log/cupsd" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$T"' EXIT
CUPS_SERVER=$T/sock
export CUPS_SERVER
i=0
while [ ! -S "$T/sock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
lpadmin -p KartelloTest -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null ||
  { echo "fail: lpadmin"; cat "$T/log/cupsd"; exit 1; }
touch "$T/marker"
sleep 1  # outputs are found by being newer than the marker
"$batch" print "$lbl" --database "$dbl" --from 1 --to 36 --printer KartelloTest >"$T/log/print" 2>&1 ||
  { echo "fail: print"; cat "$T/log/print"; exit 1; }
"$batch" print "$lbl" --printer NoSuchQueue >/dev/null 2>&1
echo "missing queue: $?"
i=0
while [ -n "$(lpstat -W not-completed -o 2>/dev/null)" ] && [ $i -lt 120 ]; do sleep 0.5; i=$((i + 1)); done
# cups-pdf names its file after the job's title (the document's path, cut short).
out=
i=0
while [ -z "$out" ] && [ $i -lt 60 ]; do
  out=$(find "$HOME/PDF" -maxdepth 1 -name '*.pdf' -newer "$T/marker" 2>/dev/null | grep -F "$part" | head -n 1)
  [ -n "$out" ] || sleep 0.5
  i=$((i + 1))
done
[ -n "$out" ] || { echo "fail: the queue made no PDF"; tail -n 20 "$T/log/error_log"; exit 1; }
echo "pages: $(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ {print $2}')"
pdftoppm -r 600 -png -f 1 -l 1 -singlefile "$out" "$T/page" 2>/dev/null
echo "codes: $(zbarimg -q "$T/page.png" 2>/dev/null | sort -t n -k 2 | tr '\n' ' ')"
rm -f "$out"
