#!/usr/bin/env bash
# Snapshots from the command line: the scan writes one beside the report and keeps the one before,
# the file follows its JSON Schema, export writes every format, diff answers like diff, and damaged or
# newer files are refused with the file named.
# usage: snapshot_examples.sh RIGVIEW_CLI DATA_DIR SCHEMA
set -euo pipefail
cli="$1" data="$2" schema="$3"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" scan --fixture "$data/desktop.fixture.json" --out "$out/report"
[ -f "$out/snapshot.rigview.json" ] || fail "no snapshot beside the report"
[ ! -e "$out/previous.rigview.json" ] || fail "a previous snapshot after the first scan"
cp "$out/snapshot.rigview.json" "$out/desktop.rigview.json"
"$cli" scan --fixture "$data/laptop.fixture.json" --out "$out/report"
cmp -s "$out/previous.rigview.json" "$out/desktop.rigview.json" || fail "the first snapshot was not kept as the previous one"

python3 - "$schema" "$out/desktop.rigview.json" "$out/snapshot.rigview.json" <<'PY'
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
for path in sys.argv[2:]:
    jsonschema.validate(json.load(open(path)), schema, cls=jsonschema.Draft202012Validator)
# The schema must refuse what the program refuses.
bad = json.load(open(sys.argv[2])); bad["version"] = 2
try:
    jsonschema.validate(bad, schema, cls=jsonschema.Draft202012Validator)
    sys.exit("the schema accepted a newer version")
except jsonschema.ValidationError:
    pass
PY

# diff: 0 for the same machine, 1 with the changes listed, 2 for a file it cannot read.
"$cli" diff "$out/desktop.rigview.json" "$out/desktop.rigview.json" > "$out/same" || fail "diff of one file with itself did not exit 0"
[ ! -s "$out/same" ] || fail "diff of one file with itself printed changes"
status=0
"$cli" diff "$out/desktop.rigview.json" "$out/snapshot.rigview.json" > "$out/changes" || status=$?
[ "$status" = 1 ] || fail "diff of two machines exited $status"
grep -qx -- "- CPU: Intel(R) Core(TM) i7-13700K" "$out/changes" || fail "the removed processor is not listed"
grep -qx -- "+ CPU: AMD Ryzen 7 PRO 5850U with Radeon Graphics" "$out/changes" || fail "the added processor is not listed"

# Damaged, foreign and newer files: a message naming the file and the reason, exit 2 for diff, 1 for export.
head -c 300 "$out/desktop.rigview.json" > "$out/cut.rigview.json"
sed 's/"version": 1/"version": 7/' "$out/desktop.rigview.json" > "$out/newer.rigview.json"
status=0
"$cli" diff "$out/cut.rigview.json" "$out/desktop.rigview.json" 2> "$out/err" || status=$?
[ "$status" = 2 ] || fail "diff of a damaged file exited $status"
grep -q "'$out/cut.rigview.json' is not a snapshot Rigview can open: not valid JSON at byte" "$out/err" || fail "$(cat "$out/err")"
status=0
"$cli" export --format text --snapshot "$out/newer.rigview.json" > /dev/null 2> "$out/err" || status=$?
[ "$status" = 1 ] || fail "export of a newer file exited $status"
grep -q "format version 7 is newer than this program reads" "$out/err" || fail "$(cat "$out/err")"
echo keep > "$out/kept.html"
"$cli" export --format html --snapshot "$out/cut.rigview.json" --out "$out/kept.html" 2> /dev/null && fail "a damaged file was exported"
[ "$(cat "$out/kept.html")" = keep ] || fail "a failed export wrote over its output"

# Export: text with details, JSON that reads back the same, HTML with the picture.
"$cli" export --format text --snapshot "$out/desktop.rigview.json" --out "$out/pc.txt"
grep -q "^    ST2000DM008-2FR102$" "$out/pc.txt" || fail "the text export lacks the second disk"
grep -q "^        Interface type: IDE$" "$out/pc.txt" || fail "the text export lacks the disk's details"
"$cli" export --format json --snapshot "$out/desktop.rigview.json" --out "$out/again.rigview.json"
cmp -s "$out/again.rigview.json" "$out/desktop.rigview.json" || fail "the JSON export differs from the snapshot"
"$cli" export --format html --snapshot "$out/desktop.rigview.json" --out "$out/pc.html"
grep -q '<img alt="The virtual PC with the parts that were found lit" src="data:image/png;base64,iVBOR' "$out/pc.html" ||
  fail "the HTML export has no picture"

# --anonymize blanks MAC addresses and serial numbers, and nothing else of the tree.
"$cli" export --format json --anonymize --snapshot "$out/snapshot.rigview.json" --out "$out/anon.rigview.json"
if grep -Eiq '"([0-9a-f]{2}:){5}[0-9a-f]{2}"' "$out/anon.rigview.json"; then fail "a MAC address is left"; fi
"$cli" diff "$out/snapshot.rigview.json" "$out/anon.rigview.json" > "$out/anon-changes" || true
if grep -q '^[+-]' "$out/anon-changes"; then fail "anonymizing added or removed parts: $(cat "$out/anon-changes")"; fi
echo "snapshot examples passed"
