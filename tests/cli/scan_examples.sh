#!/usr/bin/env bash
# rigview-cli scan end to end: the worked examples' fixtures give their reports byte for byte, each
# recorded machine gives its report and, through rigview-cli tree, its hardware tree.
set -euo pipefail
cli="$1"
data="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for example in desktop laptop; do
  "$cli" scan --fixture "$data/$example.fixture.json" --out "$out/$example.report"
  cmp "$out/$example.report" "$data/$example.report"
done
for machine in desktop laptop vm container modern_desktop modern_laptop; do
  "$cli" scan --sysroot "$data/sysroots/$machine" --out "$out/$machine.report"
  cmp "$out/$machine.report" "$data/sysroots/$machine.report"
  "$cli" tree --report "$out/$machine.report" --host RECORDED --ip 192.0.2.20 | cmp - "$data/sysroots/$machine.tree.txt"
done
"$cli" scan --out "$out/live.report"
[ "$(grep -c $'\r$' "$out/live.report")" -ge 67 ]
if "$cli" scan --fixture "$data/desktop.report" --out "$out/x" 2>/dev/null; then echo "a non-JSON fixture was accepted"; exit 1; fi
if "$cli" scan --sysroot /nonexistent --out "$out/x" 2>/dev/null; then echo "a missing sysroot was accepted"; exit 1; fi
rm -f "$out/x"
# Both sources exist, so only the exclusion of one by the other can refuse this.
if "$cli" scan --fixture "$data/desktop.fixture.json" --sysroot "$data/sysroots/desktop" --out "$out/x" 2>/dev/null; then
  echo "--fixture with --sysroot was accepted"; exit 1
fi
[ ! -e "$out/x" ] || { echo "a refused scan wrote a report"; exit 1; }
# The recorded tree exists, so only the exclusion can refuse this.
if "$cli" scan --privileged --sysroot "$data/sysroots/desktop" --out "$out/x" 2>/dev/null; then
  echo "--privileged with --sysroot was accepted"; exit 1
fi
[ ! -e "$out/x" ] || { echo "a refused scan wrote a report"; exit 1; }
# Where the report goes: standard output, devices and links to them in place, failures with their reason.
"$cli" scan --fixture "$data/desktop.fixture.json" --out - | cmp - "$data/desktop.report"
ln -s /dev/null "$out/null"
"$cli" scan --fixture "$data/desktop.fixture.json" --out "$out/null"
[ -L "$out/null" ] || { echo "the link to /dev/null was replaced"; exit 1; }
fails_with() {  # REASON ARGS...: exit status 1 and the file and the reason on stderr
  local reason="$1" status=0
  shift
  "$cli" scan --fixture "$data/desktop.fixture.json" "$@" 2>"$out/err" || status=$?
  [ "$status" -eq 1 ] && grep -qF "'${*: -1}': $reason" "$out/err" || {
    echo "scan $*: exit $status, $(cat "$out/err")"; exit 1; }
}
fails_with "No space left on device" --out /dev/full
fails_with "Is a directory" --out "$out"
fails_with "No such file or directory" --out "$out/missing/report"
# Standard output by its other names: a pipe, and a descriptor the shell opened.
"$cli" scan --fixture "$data/desktop.fixture.json" --out /dev/stdout | cmp - "$data/desktop.report"
"$cli" scan --fixture "$data/desktop.fixture.json" --out /dev/fd/3 3>"$out/fd3.report"
cmp "$out/fd3.report" "$data/desktop.report"
# A name of 250 bytes: its temporary file's name must stay within the system's 255.
long="$out/$(printf 'r%.0s' {1..250})"
"$cli" scan --fixture "$data/desktop.fixture.json" --out "$long" --snapshot-out "$out/long.json"
cmp "$long" "$data/desktop.report"
# A snapshot named otherwise keeps its predecessor under its own name, not as previous.rigview.json.
mkdir "$out/named"
for example in desktop laptop; do
  "$cli" scan --fixture "$data/$example.fixture.json" --out "$out/named/report" --snapshot-out "$out/named/pc.json"
done
[ -f "$out/named/pc.previous.json" ] || { echo "no pc.previous.json"; exit 1; }
[ ! -e "$out/named/previous.rigview.json" ] || { echo "another name's previous.rigview.json was written"; exit 1; }
