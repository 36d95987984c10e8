#!/usr/bin/env bash
# Times a full scan of this machine: rigview-cli scan beside lshw and inxi, which it installs (with perf).
# Prints the mean wall time and the mean CPU time (perf's task-clock: what the command itself used, so it
# holds on a busy machine too) of each over N runs, and each peer's times as multiples of ours.
# usage: bench/scan_compare.sh [runs]   (after scripts/build release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
cli=build/release/bin/rigview-cli
[ -x "$cli" ] || { echo "build first: scripts/build release" >&2; exit 2; }
missing=()
for p in lshw inxi bc; do command -v "$p" >/dev/null || missing+=("$p"); done
command -v perf >/dev/null || missing+=(linux-perf)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_=""; [ "$(id -u)" -ne 0 ] && sudo_=sudo
  $sudo_ apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# mean wall time in milliseconds of a command over $runs runs (after one warm-up run)
mean_ms() {
  "$@" >/dev/null 2>&1 || true
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  echo "scale=2; ($end - $start) / 1000000 / $runs" | bc
}

# mean CPU time in milliseconds of a command over $runs runs
cpu_ms() {
  perf stat -r "$runs" -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }'
}

ours=$(mean_ms "$cli" scan --out "$out/report")
lshw_ms=$(mean_ms lshw -quiet -json)
inxi_ms=$(mean_ms inxi -Fxxc0 --tty)
ours_cpu=$(cpu_ms "$cli" scan --out "$out/report")
lshw_cpu=$(cpu_ms lshw -quiet -json)
inxi_cpu=$(cpu_ms inxi -Fxxc0 --tty)
printf '%-22s %10s %10s\n' "" "wall ms" "CPU ms" "rigview-cli scan" "$ours" "$ours_cpu" \
  "lshw -json" "$lshw_ms" "$lshw_cpu" "inxi -Fxx" "$inxi_ms" "$inxi_cpu"
printf 'wall: lshw / rigview %.1fx, inxi / rigview %.1fx   CPU: lshw / rigview %.1fx, inxi / rigview %.1fx   (%s runs each; load %s)\n' \
  "$(echo "$lshw_ms / $ours" | bc -l)" "$(echo "$inxi_ms / $ours" | bc -l)" \
  "$(echo "$lshw_cpu / $ours_cpu" | bc -l)" "$(echo "$inxi_cpu / $ours_cpu" | bc -l)" "$runs" "$(cut -d' ' -f1 /proc/loadavg)"
