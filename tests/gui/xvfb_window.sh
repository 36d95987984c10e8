#!/usr/bin/env bash
# The real program on a real X server: it starts, scans a fixture, builds, and its window shows the PC
# and the tree. Run under xvfb-run; the picture is kept for a person to look at.
set -euo pipefail
rigview="$1"
check="$2"
data="$3"
out="$4"
bin="$(dirname "$rigview")"
rm -f "$out" "$bin/report"
xvfb-run -a -s "-screen 0 1920x1200x24" timeout 120 "$rigview" --fixture "$data/desktop.fixture.json" --grab "$out"
# The scan went through the real build cycle: the report it wrote is the fixture's report.
cmp "$bin/report" "$data/desktop.report"
"$check" "$out"
# A bad fixture stops the program before any window opens.
if QT_QPA_PLATFORM=offscreen "$rigview" --fixture "$data/no-such.json" --grab "$out.bad" 2>/dev/null; then
  echo "a missing fixture was accepted"; exit 1
fi
# The scan's snapshot, named on the command line, is shown without a scan: no report is written.
cp "$bin/snapshot.rigview.json" "$out.rigview.json"
rm -f "$bin/report"
QT_QPA_PLATFORM=offscreen timeout 120 "$rigview" "$out.rigview.json" --grab "$out.snapshot.png" 2>/dev/null
"$check" "$out.snapshot.png"
[ ! -e "$bin/report" ] || { echo "opening a snapshot scanned this machine"; exit 1; }
# A damaged snapshot ends the program with exit status 1 and the file named on stderr.
printf '{"format": "rigview-snap' >"$out.damaged.json"
status=0
QT_QPA_PLATFORM=offscreen timeout 60 "$rigview" "$out.damaged.json" 2>"$out.err" || status=$?
[ "$status" = 1 ] || { echo "a damaged snapshot gave exit status $status"; exit 1; }
grep -qF "$out.damaged.json" "$out.err" || { echo "the message does not name the file:"; cat "$out.err"; exit 1; }
rm -f "$out.rigview.json" "$out.snapshot.png" "$out.damaged.json" "$out.err"
echo "xvfb window: picture in $out"
# A bad option is a usage error even without a display: Qt is not started for it.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$rigview" --bogus 2>"$out.err" || status=$?
[ "$status" = 2 ] || { echo "a bad option without a display gave exit status $status"; exit 1; }
grep -q "^rigview: unknown option --bogus" "$out.err" || { echo "no usage error:"; cat "$out.err"; exit 1; }
