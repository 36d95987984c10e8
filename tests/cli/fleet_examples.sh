#!/usr/bin/env bash
# The fleet table over a test fleet made from real scans: a clean fleet flags nothing; then every planted
# difference and every shared identifier is flagged, and nothing else; exit status as diff gives it;
# Ansible --tree result files are read; damaged files are named; outside text is escaped in the page and
# neutralised on the terminal.
# usage: fleet_examples.sh RIGVIEW_CLI DATA_DIR
set -euo pipefail
cli="$1" data="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
py=/usr/bin/python3

"$cli" scan --fixture "$data/desktop.fixture.json" --out "$out/r" --snapshot-out "$out/desktop.json"
"$cli" scan --fixture "$data/laptop.fixture.json" --out "$out/r" --snapshot-out "$out/laptop.json"
fleet="$out/fleet"
mkdir "$fleet"

# Five desktops of one board and two laptops, each with identities of its own.
$py - "$out" "$fleet" <<'PY'
import json, sys
out, fleet = sys.argv[1], sys.argv[2]
def load(name): return json.load(open(f"{out}/{name}.json"))
def own(snap, n):
    snap["identity"].update(machine=f"{n:032x}", system_uuid=f"00000000-0000-4000-8000-{n:012x}",
                             board_serial=f"BSN-{n}")
    for s in snap["sections"]:
        for k, i in enumerate(s["instances"]):
            if "SerialNumber" in i["properties"]: i["properties"]["SerialNumber"] = f"SN-{n}-{s['class']}-{k}"
    return snap
def save(name, snap, suffix=".rigview.json"):
    open(f"{fleet}/{name}{suffix}", "w").write(json.dumps(snap, indent=1))
for n in range(1, 6): save(f"desk{n}", own(load("desktop"), n))
for n in range(1, 3): save(f"lap{n}", own(load("laptop"), 10 + n))
PY
status=0
"$cli" fleet "$fleet" > "$out/clean.txt" || status=$?
[ "$status" = 0 ] || fail "a clean fleet exited $status: $(cat "$out/clean.txt")"
grep -q "^Nothing flagged.$" "$out/clean.txt" || fail "a clean fleet printed flags"
[ "$(grep -c '^desk[1-5] \|^lap[12] ' "$out/clean.txt")" = 7 ] || fail "not one row a host: $(cat "$out/clean.txt")"

# Planted: nine differences, plus serials that firmware makers ship on every board (not flagged).
$py - "$fleet" <<'PY'
import json, sys
fleet = sys.argv[1]
def load(name): return json.load(open(f"{fleet}/{name}.rigview.json"))
def save(name, snap, suffix=".rigview.json"): open(f"{fleet}/{name}{suffix}", "w").write(json.dumps(snap))
def section(snap, cls): return next(s for s in snap["sections"] if s["class"] == cls)
d = load("desk2"); section(d, "Win32_PhysicalMemory")["instances"].pop(); save("desk2", d)          # odd memory
d = load("desk3"); section(d, "Win32_Bios")["instances"][0]["properties"]["Name"] = "1.B0"; save("desk3", d)  # odd firmware
d = load("desk4"); save("desk4", d, ".rigview.json.previous")
section(d, "Win32_CDROMDrive")["instances"].clear(); save("desk4", d)                                # changed
c = load("desk1"); c5 = load("desk5")
c5["identity"]["machine"] = c["identity"]["machine"]                                                 # cloned image
c5["identity"]["board_serial"] = c["identity"]["board_serial"]                                       # merged machine
section(c5, "Win32_DiskDrive")["instances"][0]["properties"]["SerialNumber"] = \
    section(c, "Win32_DiskDrive")["instances"][0]["properties"]["SerialNumber"]                      # shared disk
save("desk5", c5)
l2 = load("lap2"); l2["identity"]["system_uuid"] = load("lap1")["identity"]["system_uuid"].upper(); save("lap2", l2)
for n in (1, 2):
    l = load(f"lap{n}"); l["identity"]["board_serial"] = "To be filled by O.E.M."; save(f"lap{n}", l)
o = load("lap1"); o["scanned_at"] = "2020-01-01T00:00:00Z"
o["identity"].update(machine="e" * 32, system_uuid="", board_serial="Default string")
for s in o["sections"]:
    for i in s["instances"]: i["properties"].pop("SerialNumber", None)
save("old1", o)                                                                                      # stale
t = load("lap1"); t["identity"].update(machine="f" * 32, system_uuid="", board_serial="")
for s in t["sections"]:
    for i in s["instances"]: i["properties"].pop("SerialNumber", None)
open(f"{fleet}/tree1.example.org", "w").write(json.dumps({"changed": False, "snapshot": t}))
open(f"{fleet}/down1", "w").write(json.dumps({"unreachable": True, "changed": False,
                                              "msg": "Failed to connect to the host via ssh"}))      # failed
open(f"{fleet}/notes.txt", "w").write("not a host\n")
open(f"{fleet}/other.json", "w").write('{"something": "else"}\n')
PY
status=0
"$cli" fleet "$fleet" --format json --stale 30 > "$out/flags.json" || status=$?
[ "$status" = 1 ] || fail "a fleet with flags exited $status"
$py - "$out/flags.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
hosts = [h["host"] for h in doc["hosts"]]
assert hosts == ["desk1", "desk2", "desk3", "desk4", "desk5", "down1", "lap1", "lap2", "old1", "tree1.example.org"], hosts
found = sorted((f["kind"], tuple(f["hosts"]), f["text"].split(" ")[0] if f["kind"] == "shared" else "") for f in doc["flags"])
planted = sorted([
    ("odd-one-out", ("desk2",), ""), ("odd-one-out", ("desk3",), ""), ("changed", ("desk4",), ""),
    ("shared", ("desk1", "desk5"), "machine"), ("shared", ("desk1", "desk5"), "board"),
    ("shared", ("desk1", "desk5"), "disk"), ("shared", ("lap1", "lap2"), "system"),
    ("stale", ("old1",), ""), ("failed", ("down1",), ""),
])
missed = [p for p in planted if p not in found]
extra = [f for f in found if f not in planted]
print(f"fleet flags: {len(planted)} planted, {len(planted) - len(missed)} found, {len(extra)} others")
assert not missed and not extra, (missed, extra)
texts = {f["kind"] + ":" + ",".join(f["hosts"]): f for f in doc["flags"]}
assert "memory total 48 GiB where 4 of the 5 hosts" in texts["odd-one-out:desk2"]["text"], texts["odd-one-out:desk2"]
assert "firmware version 1.B0" in texts["odd-one-out:desk3"]["text"]
assert any(d.startswith("- ") for d in texts["changed:desk4"]["details"]), texts["changed:desk4"]
assert "unreachable: Failed to connect" in texts["failed:down1"]["text"]
PY

# Text: flags first, one row a host, outside text neutralised.
$py - "$fleet" <<'PY'
import json, sys
fleet = sys.argv[1]
d = json.load(open(f"{fleet}/lap2.rigview.json"))
next(s for s in d["sections"] if s["class"] == "Win32_OperatingSystem")["instances"][0]["properties"]["Caption"] = \
    "Evil\u001b[2J\u001b]0;owned\u0007OS"
json.dump(d, open(f"{fleet}/lap2.rigview.json", "w"))
json.dump(d, open(f"{fleet}/<b>x&y.rigview.json", "w"))
PY
"$cli" fleet "$fleet" > "$out/fleet.txt" || true
if LC_ALL=C grep -q $'\x1b\|\x07' "$out/fleet.txt"; then fail "control characters reached the terminal"; fi
[ "$(grep -n '^\[' "$out/fleet.txt" | tail -1 | cut -d: -f1)" -lt "$(grep -n '^Host ' "$out/fleet.txt" | cut -d: -f1)" ] ||
  fail "the flags do not come first"

# HTML: flags before the table, outside text escaped, each host linked to its own report beside the page.
"$cli" fleet "$fleet" --format html --out "$out/page/fleet.html" 2> /dev/null && fail "no page folder, yet success"
mkdir "$out/page"
"$cli" fleet "$fleet" --format html --out "$out/page/fleet.html" || true
page="$out/page/fleet.html"
grep -q '&lt;b&gt;x&amp;y' "$page" || fail "a hostile host name is not escaped"
if grep -q '<b>x' "$page"; then fail "a host name went into the page as markup"; fi
grep -q 'href="%3Cb%3Ex%26y.html"' "$page" || fail "the hostile host's link is not encoded"
[ -f "$out/page/<b>x&y.html" ] && [ -f "$out/page/desk1.html" ] || fail "the hosts' own reports are missing"
[ ! -e "$out/page/down1.html" ] || fail "a report for a host that was never scanned"
flags_at=$(grep -n '<ul class="flags">' "$page" | cut -d: -f1)
table_at=$(grep -n '<table>' "$page" | cut -d: -f1)
[ "$flags_at" -lt "$table_at" ] || fail "the page does not list the flags first"

# Trouble: a damaged snapshot is named, the rest still listed, exit 2; a missing folder exits 2.
head -c 200 "$fleet/desk1.rigview.json" > "$fleet/bad.rigview.json"
status=0
"$cli" fleet "$fleet" > "$out/trouble.txt" || status=$?
[ "$status" = 2 ] || fail "a damaged snapshot exited $status"
grep -q "^\[trouble\] bad: '$fleet/bad.rigview.json' is not a snapshot Rigview can open" "$out/trouble.txt" ||
  fail "the damaged file is not named: $(head -3 "$out/trouble.txt")"
grep -q '^desk1 ' "$out/trouble.txt" || fail "the readable hosts are not listed beside the trouble"
status=0
"$cli" fleet "$out/none" 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "a missing folder exited $status"
mkdir "$out/empty"
status=0
"$cli" fleet "$out/empty" > /dev/null || status=$?
[ "$status" = 2 ] || fail "an empty folder exited $status"
echo "fleet examples passed"
