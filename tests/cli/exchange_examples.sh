#!/usr/bin/env bash
# Exports for the systems administrators run: GLPI inventories that follow the format's schema with the
# key names it defines (memory in MiB, disks in decimal MB), and node_exporter textfiles that promtool
# passes, with no two series alike, replaced whole.
# usage: exchange_examples.sh RIGVIEW_CLI DATA_DIR
set -euo pipefail
cli="$1" data="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
py=/usr/bin/python3

"$cli" scan --fixture "$data/desktop.fixture.json" --out "$out/r" --snapshot-out "$out/desktop.json"
"$cli" scan --fixture "$data/laptop.fixture.json" --out "$out/r" --snapshot-out "$out/laptop.json"
"$cli" scan --sysroot "$data/sysroots/desktop" --out "$out/r" --snapshot-out "$out/recorded.json"
for machine in desktop laptop recorded; do
  "$cli" export --format glpi --snapshot "$out/$machine.json" --out "$out/$machine.glpi.json"
done

$py - "$data/glpi-inventory-format" "$out" <<'PY'
import json, sys, jsonschema
fmt, out = sys.argv[1], sys.argv[2]
schema = json.load(open(f"{fmt}/inventory.schema.json"))
jsonschema.Draft7Validator.check_schema(schema)
content_schema = schema["properties"]["content"]["properties"]
def unknown_keys(doc):
    """Keys the schema does not name: it lets them through under "content"."""
    bad = [k for k in doc if k not in schema["properties"]]
    for section, value in doc["content"].items():
        if section not in content_schema:
            bad.append(section); continue
        spec = content_schema[section]
        items = value if isinstance(value, list) else [value]
        known = (spec.get("items", spec)).get("properties")
        if known is None: continue
        bad += [f"{section}.{k}" for item in items if isinstance(item, dict) for k in item if k not in known]
    return bad
example = json.load(open(f"{fmt}/example_computer.json"))
assert unknown_keys(example) == [], "the key check refuses the format's own example"
for machine in ("desktop", "laptop", "recorded"):
    doc = json.load(open(f"{out}/{machine}.glpi.json"))
    jsonschema.validate(doc, schema, cls=jsonschema.Draft7Validator)
    assert unknown_keys(doc) == [], (machine, unknown_keys(doc))
    assert doc["itemtype"] == "Computer" and doc["content"]["versionclient"].startswith("Rigview ")
desk = json.load(open(f"{out}/desktop.glpi.json"))["content"]
assert [m["capacity"] for m in desk["memories"]] == [16384] * 4, desk["memories"]
assert desk["storages"][0]["disksize"] == 2000398, desk["storages"][0]
assert desk["storages"][0]["serial"] == "23123K800123"
assert desk["hardware"]["memory"] == 65536, desk["hardware"]
assert desk["cpus"][0]["name"] == "Intel(R) Core(TM) i7-13700K", desk["cpus"]
PY

# Prometheus: promtool passes each file; no two series share a name and labels; the file is replaced whole.
collector="$out/textfile"
mkdir "$collector"
echo "stale 1" > "$collector/rigview.prom"
for machine in desktop laptop recorded; do
  "$cli" export --format prometheus --snapshot "$out/$machine.json" --out "$collector/rigview.prom"
  promtool check metrics < "$collector/rigview.prom" > "$out/promtool.log" 2>&1 ||
    fail "promtool refuses the $machine textfile: $(cat "$out/promtool.log")"
  [ ! -s "$out/promtool.log" ] || fail "promtool warns about the $machine textfile: $(cat "$out/promtool.log")"
  [ "$(ls -A "$collector")" = rigview.prom ] || fail "the export left files beside the textfile: $(ls -A "$collector")"
  $py - "$collector/rigview.prom" "$machine" <<'PY'
import sys
series = [l.rsplit(" ", 1)[0] for l in open(sys.argv[1]) if l.strip() and not l.startswith("#")]
dupes = {s for s in series if series.count(s) > 1}
assert not dupes, dupes
if sys.argv[2] == "desktop":
    assert sum(s.startswith("rigview_part_info{section=\"Memory\"") for s in series) == 4, series
    assert any(s.startswith("rigview_temperature_celsius{") for s in series), series
PY
done
grep -q '^rigview_memory_bytes 68719476736$' <("$cli" export --format prometheus --snapshot "$out/desktop.json") ||
  fail "the desktop's memory total is not 64 GiB"
echo "exchange examples passed"
