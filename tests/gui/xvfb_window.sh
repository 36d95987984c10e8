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
echo "xvfb window: picture in $out"
