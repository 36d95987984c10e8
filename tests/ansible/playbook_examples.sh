#!/usr/bin/env bash
# The Ansible collection with the real engine: the inventory playbook against several localhost aliases
# (ansible_connection=local) scanning fixtures and recorded trees, one host without rigview-cli, a second
# run that keeps the previous snapshots; then one run over SSH to a private sshd on loopback addresses.
# usage: playbook_examples.sh RIGVIEW_CLI DATA_DIR ANSIBLE_DIR
set -euo pipefail
cli="$1" data="$2" ansible_dir="$3"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
# shellcheck source=private_sshd.sh
. "$here/private_sshd.sh"
trap 'stop_private_sshd; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v ansible-playbook > /dev/null || fail "ansible-playbook is not installed (scripts/setup installs ansible-core)"

export ANSIBLE_CONFIG="$ansible_dir/ansible.cfg" ANSIBLE_LOCAL_TEMP="$out/ansible-local" \
  ANSIBLE_REMOTE_TEMP="$out/ansible-remote" ANSIBLE_SSH_CONTROL_PATH_DIR="$out/cp" ANSIBLE_NOCOLOR=1 \
  ANSIBLE_HOME="$out/ansible-home"
fleet="$out/fleet"
mkdir -p "$out/clone/etc"
echo 0123456789abcdef0123456789abcdef > "$out/clone/etc/machine-id"

inventory() {  # the fixture desk2 scans
  cat <<EOF
[fleet]
desk1 rigview_scan_args="--fixture $data/desktop.fixture.json"
desk2 rigview_scan_args="--fixture $data/$1"
lap1 rigview_scan_args="--fixture $data/laptop.fixture.json"
rec1 rigview_scan_args="--sysroot $data/sysroots/desktop"
clone1 rigview_scan_args="--sysroot $out/clone"
clone2 rigview_scan_args="--sysroot $out/clone"
broken rigview_cli=/nonexistent/rigview-cli

[fleet:vars]
ansible_connection=local
ansible_python_interpreter=/usr/bin/python3
rigview_cli=$cli
EOF
}
run_playbook() {  # INVENTORY LOG: the playbook's exit status
  local status=0
  ansible-playbook -i "$1" "$ansible_dir/playbooks/inventory.yml" -e "rigview_fleet_dir=$fleet" > "$2" 2>&1 ||
    status=$?
  echo "$status"
}

inventory desktop.fixture.json > "$out/first.ini"
status="$(run_playbook "$out/first.ini" "$out/first.log")"
[ "$status" = 2 ] || fail "a run with one failing host exited $status: $(tail -20 "$out/first.log")"
grep -q 'broken .*failed=1' "$out/first.log" || fail "the failing host is not reported: $(tail -12 "$out/first.log")"
for host in desk1 desk2 lap1 rec1 clone1 clone2; do
  grep -q "$host .*failed=0" "$out/first.log" || fail "$host did not go on: $(tail -12 "$out/first.log")"
  [ -s "$fleet/$host.rigview.json" ] || fail "no snapshot of $host"
  [ ! -e "$fleet/$host.rigview.json.previous" ] || fail "a previous snapshot of $host after the first run"
done
grep -q '"failed": true' "$fleet/broken" && grep -q "rigview-cli not found at '/nonexistent/rigview-cli'" "$fleet/broken" ||
  fail "the failure is not recorded for the fleet table: $(cat "$fleet/broken" 2> /dev/null)"

status=0
"$cli" fleet "$fleet" --format json > "$out/first.json" || status=$?
[ "$status" = 1 ] || fail "the fleet after the first run exited $status"
/usr/bin/python3 - "$out/first.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
flags = {(f["kind"], tuple(f["hosts"]), f["text"].split(" '")[0]) for f in doc["flags"]}
for expected in [("failed", ("broken",), "broken: failed: rigview-cli not found at"),
                 ("shared", ("clone1", "clone2"), "machine identity")]:
    assert any(k == expected[0] and h == expected[1] and t.startswith(expected[2]) for k, h, t in flags), (expected, flags)
assert not any(k == "changed" for k, _, _ in flags), flags
byhost = {h["host"]: h for h in doc["hosts"]}
assert byhost["clone1"]["identity"]["machine"] == "844a129ac1b94021b5d6c77597c4e01f", byhost["clone1"]["identity"]
assert byhost["lap1"]["processor"] == "AMD Ryzen 7 PRO 5850U with Radeon Graphics", byhost["lap1"]["processor"]
PY

# Second run: desk2 now scans the laptop, the previous snapshots are kept, the change is flagged.
inventory laptop.fixture.json > "$out/second.ini"
status="$(run_playbook "$out/second.ini" "$out/second.log")"
[ "$status" = 2 ] || fail "the second run exited $status"
for host in desk1 desk2 lap1 rec1 clone1 clone2; do
  [ -s "$fleet/$host.rigview.json.previous" ] || fail "$host's previous snapshot was not kept"
done
status=0
"$cli" fleet "$fleet" > "$out/second.txt" || status=$?
[ "$status" = 1 ] || fail "the fleet after the second run exited $status"
grep -q '^\[changed\] desk2: ' "$out/second.txt" || fail "desk2's change is not flagged: $(head -20 "$out/second.txt")"
if grep -q '^\[changed\] desk1' "$out/second.txt"; then fail "desk1 flagged as changed"; fi

# Over SSH: three hosts on loopback addresses of a private sshd, scanned and stored like the others.
command -v /usr/sbin/sshd > /dev/null || fail "sshd is not installed (scripts/setup installs openssh-server)"
started=""
for try in 1 2 3; do  # a port another program holds: take the next one
  if start_private_sshd "$out/sshd$try" $((20000 + ($$ + 7919 * try) % 20000)) 127.0.0.2 127.0.0.3 127.0.0.4; then
    started="$out/sshd$try"
    break
  fi
  stop_private_sshd
done
[ -n "$started" ] || fail "the private sshd did not start"
{
  echo "[fleet]"
  for n in 2 3 4; do echo "ssh$n ansible_host=127.0.0.$n rigview_scan_args=\"--fixture $data/desktop.fixture.json\""; done
  echo "[fleet:vars]"
  echo "rigview_cli=$cli"
  ssh_inventory_vars
} > "$out/ssh.ini"
sshfleet="$out/sshfleet"
status=0
ansible-playbook -i "$out/ssh.ini" "$ansible_dir/playbooks/inventory.yml" -e "rigview_fleet_dir=$sshfleet" \
  > "$out/ssh.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the run over SSH exited $status: $(tail -20 "$out/ssh.log")"
for n in 2 3 4; do
  [ -s "$sshfleet/ssh$n.rigview.json" ] || fail "no snapshot of ssh$n"
done
[ "$(grep -c "Accepted publickey" "$started/sshd.log")" -ge 3 ] || fail "the hosts were not reached through the private sshd"
echo "playbook examples passed"
