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
# The snapshot names the scanned computer: the fixture's own name, or the one given.
host_of() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["host"]["name"])' "$1"; }
[ "$(host_of "$out/desktop.rigview.json")" = TOWER-1 ] || fail "the fixture's computer name is not the snapshot's host"
"$cli" scan --fixture "$data/desktop.fixture.json" --host bench-7 --out "$out/named.report" --snapshot-out "$out/named.rigview.json"
[ "$(host_of "$out/named.rigview.json")" = bench-7 ] || fail "--host did not name the snapshot's host"
"$cli" scan --sysroot "$data/sysroots/desktop" --out "$out/tree.report" --snapshot-out "$out/tree.rigview.json"
[ "$(host_of "$out/tree.rigview.json")" = tower ] || fail "the recorded tree's host name is not the snapshot's host"

python3 - "$schema" "$out/desktop.rigview.json" "$out/snapshot.rigview.json" <<'PY'
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
for path in sys.argv[2:]:
    jsonschema.validate(json.load(open(path)), schema, cls=jsonschema.Draft202012Validator)
# The schema must refuse what the program refuses.
bad = json.load(open(sys.argv[2])); bad["version"] = 3
try:
    jsonschema.validate(bad, schema, cls=jsonschema.Draft202012Validator)
    sys.exit("the schema accepted a newer version")
except jsonschema.ValidationError:
    pass
bad = json.load(open(sys.argv[2])); del bad["identity"]
try:
    jsonschema.validate(bad, schema, cls=jsonschema.Draft202012Validator)
    sys.exit("the schema accepted a version 2 file without its identity")
except jsonschema.ValidationError:
    pass
PY

# Version 1 files (no identity) are still read, and written back as they were.
python3 - "$out/desktop.rigview.json" "$out/v1.rigview.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1])); d["version"] = 1; del d["identity"]
open(sys.argv[2], "w").write(json.dumps(d, indent=2) + "\n")
PY
"$cli" export --format json --snapshot "$out/v1.rigview.json" --out "$out/v1-again.rigview.json" || fail "a version 1 snapshot was refused"
grep -q '"version": 1,' "$out/v1-again.rigview.json" || fail "a version 1 snapshot was not written back as version 1"
if grep -q '"identity"' "$out/v1-again.rigview.json"; then fail "a version 1 snapshot gained an identity"; fi

# The machine identity: /etc/machine-id of the scanned root hashed with the application id (HMAC-SHA256
# keyed by the machine id, as systemd's application-specific ids), the id itself nowhere in the file.
app_id=99a7ec7cd51745b0b3ecd76b49387b69
mkdir -p "$out/root/etc"
echo 0123456789abcdef0123456789abcdef > "$out/root/etc/machine-id"
"$cli" scan --sysroot "$out/root" --out "$out/root.report" --snapshot-out "$out/root.rigview.json"
python3 - "$out/root.rigview.json" "$app_id" <<'PY'
import hashlib, hmac, json, sys
machine = bytes.fromhex("0123456789abcdef0123456789abcdef")
d = bytearray(hmac.new(machine, bytes.fromhex(sys.argv[2]), hashlib.sha256).digest()[:16])
d[6] = (d[6] & 0x0F) | 0x40
d[8] = (d[8] & 0x3F) | 0x80
text = open(sys.argv[1]).read()
got = json.loads(text)["identity"]["machine"]
if got != d.hex(): sys.exit(f"machine identity {got!r}, expected {d.hex()}")
if "0123456789abcdef0123456789abcdef" in text: sys.exit("the machine id itself is in the snapshot")
PY
# The hypervisor of a recorded virtual machine is part of its identity.
"$cli" scan --sysroot "$data/sysroots/vm" --out "$out/vm.report" --snapshot-out "$out/vm.rigview.json"
python3 -c 'import json,sys; i = json.load(open(sys.argv[1]))["identity"]; assert i["hypervisor"] == "KVM", i' \
  "$out/vm.rigview.json" || fail "the recorded virtual machine's hypervisor is not in its identity"
if [ -r /etc/machine-id ] && command -v systemd-id128 > /dev/null; then
  "$cli" scan --out "$out/live.report" --snapshot-out "$out/live.rigview.json"
  expected="$(systemd-id128 machine-id --app-specific="$app_id")"
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["identity"]["machine"])' "$out/live.rigview.json" > "$out/live.id"
  [ "$(cat "$out/live.id")" = "$expected" ] || fail "this machine's identity $(cat "$out/live.id") is not systemd's $expected"
fi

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
sed 's/"version": 2/"version": 7/' "$out/desktop.rigview.json" > "$out/newer.rigview.json"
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

# --anonymize blanks MAC addresses, serial numbers and the identity, and nothing else of the tree.
"$cli" export --format json --anonymize --snapshot "$out/root.rigview.json" --out "$out/anon-root.rigview.json"
grep -q '"machine": ""' "$out/anon-root.rigview.json" || fail "--anonymize kept the machine identity"
"$cli" export --format json --anonymize --snapshot "$out/snapshot.rigview.json" --out "$out/anon.rigview.json"
if grep -Eiq '"([0-9a-f]{2}:){5}[0-9a-f]{2}"' "$out/anon.rigview.json"; then fail "a MAC address is left"; fi
"$cli" diff "$out/snapshot.rigview.json" "$out/anon.rigview.json" > "$out/anon-changes" || true
if grep -q '^[+-]' "$out/anon-changes"; then fail "anonymizing added or removed parts: $(cat "$out/anon-changes")"; fi
# Identifiers planted where a scan of another machine could hold them are gone from every format.
python3 - "$out/snapshot.rigview.json" "$out/planted.rigview.json" <<'PY'
import json, sys
snap = json.load(open(sys.argv[1]))
snap["host"] = {"name": "alice-pc", "address": "192.0.2.7"}
first = snap["sections"][0]
first["report"].append("enx001a2b3c4d5e")
first["instances"].append({"kept": True, "properties": {
    "CSName": "alice-pc", "SerialNumber": "WD-WCC4M1234567", "Caption": "WDC WD20EZRZ WD-WCC4M1234567",
    "NetConnectionID": "enx001a2b3c4d5e", "Name": "hid-00:1a:2b:3c:4d:5f-battery",
    "PNPDeviceID": "USB\\VID_0781&PID_5581\\4C530001231231109123", "DeviceID": "naa.5000c500a1b2c3d4",
    "Path": "/home/alice/x", "IPAddress": ["192.168.1.5", "fe80::1"], "Description": "001a.2b3c.4d61",
    "Tag": "{0B3C2D4E-1111-2222-3333-444455556666}"}})
json.dump(snap, open(sys.argv[2], "w"))
PY
for format in json text html; do
  "$cli" export --format "$format" --anonymize --snapshot "$out/planted.rigview.json" --out "$out/anon.$format"
  for gone in alice 192.0.2.7 WCC4M1234567 001a2b3c4d5e 00:1a:2b 4C530001231231109123 5000c500a1b2c3d4 \
      192.168.1.5 fe80:: 4d61 0B3C2D4E; do
    if grep -q -- "$gone" "$out/anon.$format"; then fail "--anonymize left $gone in the $format export"; fi
  done
done

# --anonymize=hash: a salt is needed; the same serial gives the same token from two machines' files.
status=0
"$cli" export --format json --anonymize=hash --snapshot "$out/planted.rigview.json" 2> "$out/err" > /dev/null || status=$?
[ "$status" = 2 ] || fail "--anonymize=hash without a salt exited $status"
grep -q "needs a salt" "$out/err" || fail "$(cat "$out/err")"
printf 'fleet secret\n' > "$out/salt"
sed 's/alice-pc/bob-pc/g' "$out/planted.rigview.json" > "$out/other.rigview.json"
for name in planted other; do
  "$cli" export --format json --anonymize=hash --salt-file "$out/salt" --snapshot "$out/$name.rigview.json" \
    --out "$out/$name.hashed.json"
done
token() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); i=d["sections"][0]["instances"][-1]["properties"]; print(i[sys.argv[2]], d["host"]["name"])' "$@"; }
read -r serial host < <(token "$out/planted.hashed.json" SerialNumber)
read -r other_serial other_host < <(token "$out/other.hashed.json" SerialNumber)
[[ $serial =~ ^anon-[0-9a-f]{16}$ ]] || fail "the serial's token is $serial"
[ "$serial" = "$other_serial" ] || fail "one serial gave two tokens: $serial, $other_serial"
[ "$host" != "$other_host" ] || fail "two host names gave one token"
"$cli" export --format json --anonymize=hash --salt "fleet secret" --snapshot "$out/planted.rigview.json" |
  cmp -s - "$out/planted.hashed.json" || fail "--salt and --salt-file with the same salt differ"

# Control characters reach no terminal: the text export and diff print them as spaces.
python3 - "$out/desktop.rigview.json" "$out/escapes.rigview.json" <<'PY'
import json, sys
snap = json.load(open(sys.argv[1]))
snap["host"]["name"] = "pc\x1b]0;owned\x07\u202e"
for section in snap["sections"]:
    for instance in section["instances"]:
        for name in instance["properties"]:
            if name == "Model":
                instance["properties"][name] = "disk\x1b[2J\x00"
json.dump(snap, open(sys.argv[2], "w"))
PY
"$cli" export --format text --snapshot "$out/escapes.rigview.json" --out "$out/escapes.txt"
"$cli" diff "$out/desktop.rigview.json" "$out/escapes.rigview.json" > "$out/escapes.diff" || true
for file in escapes.txt escapes.diff; do
  grep -q "disk \[2J " "$out/$file" || fail "$file lacks the disk's model: $(head -5 "$out/$file")"
  if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xe2\x80\xae' "$out/$file"; then fail "$file holds control characters"; fi
done

# A file of nothing but unclosed lists, up to the size cap, is refused at the nesting bound.
head -c $((64 << 20)) /dev/zero | tr '\0' '[' > "$out/open.rigview.json"
status=0
"$cli" diff "$out/open.rigview.json" "$out/desktop.rigview.json" 2> "$out/err" || status=$?
[ "$status" = 2 ] || fail "diff of unclosed lists exited $status"
grep -q "nested deeper than 32 levels" "$out/err" || fail "$(cat "$out/err")"
echo "snapshot examples passed"
