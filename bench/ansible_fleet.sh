#!/usr/bin/env bash
# Hosts a minute for the inventory playbook over SSH: 16 hosts, each a loopback address (127.0.0.1-16)
# of a private sshd this script starts and stops, scanning the desktop fixture; then the same hosts with
# one ad-hoc module task and --tree, and Ansible's floor (-m ping) for scale.
# usage: bench/ansible_fleet.sh [RIGVIEW_CLI] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build/release/bin/rigview-cli}"
runs="${2:-3}"
out="$(mktemp -d)"
# shellcheck source=../tests/ansible/private_sshd.sh
. "$root/tests/ansible/private_sshd.sh"
trap 'stop_private_sshd; rm -rf "$out"' EXIT
export ANSIBLE_CONFIG="$root/ansible/ansible.cfg" ANSIBLE_LOCAL_TEMP="$out/ansible-local" \
  ANSIBLE_REMOTE_TEMP="$out/ansible-remote" ANSIBLE_SSH_CONTROL_PATH_DIR="$out/cp" ANSIBLE_NOCOLOR=1 \
  ANSIBLE_HOME="$out/ansible-home" PATH="/usr/bin:/bin:/usr/sbin:/sbin"
hosts=16
addresses=()
for n in $(seq "$hosts"); do addresses+=("127.0.0.$n"); done
start_private_sshd "$out/sshd" $((20000 + $$ % 20000)) "${addresses[@]}"
{
  echo "[fleet]"
  for n in $(seq "$hosts"); do echo "pc$n ansible_host=127.0.0.$n"; done
  echo "[fleet:vars]"
  echo "rigview_cli=$cli"
  echo "rigview_scan_args=\"--fixture $root/tests/data/desktop.fixture.json\""
  ssh_inventory_vars
} > "$out/hosts.ini"

measure() {  # NAME COMMAND...: the best of $runs runs, in hosts a minute
  local name="$1" best=0 t start
  shift
  for _ in $(seq "$runs"); do
    rm -rf "$out/fleet" "$out/cp"
    start=$(date +%s%N)
    "$@" > "$out/last.log" 2>&1 || { tail -20 "$out/last.log"; echo "$name failed" >&2; exit 1; }
    t=$(($(date +%s%N) - start))
    if [ "$best" = 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v name="$name" -v ns="$best" -v hosts="$hosts" -v runs="$runs" 'BEGIN {
    printf "%-34s %6.1f s  %6.1f hosts/min  (best of %d, %d hosts, forks 16)\n", name, ns / 1e9, hosts * 60e9 / ns, runs, hosts }'
}

measure "playbook inventory.yml" ansible-playbook -i "$out/hosts.ini" "$root/ansible/playbooks/inventory.yml" \
  -e "rigview_fleet_dir=$out/fleet"
[ "$(ls "$out/fleet"/*.rigview.json | wc -l)" = "$hosts" ] || { echo "not every host's snapshot was stored" >&2; exit 1; }
measure "ad hoc module task with --tree" ansible all -i "$out/hosts.ini" -m rigview.fleet.rigview_snapshot \
  -a "rigview_cli=$cli scan_args='--fixture $root/tests/data/desktop.fixture.json'" --tree "$out/fleet"
measure "ansible -m ping (the floor)" ansible all -i "$out/hosts.ini" -m ping
