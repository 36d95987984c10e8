#!/usr/bin/env bash
# Times a full scan of this machine: rigview-cli scan beside lshw and inxi, which it installs.
# Prints the mean wall time of each over N runs and each peer's time as a multiple of ours.
# usage: bench/scan_compare.sh [runs]   (after scripts/build release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
cli=build/release/bin/rigview-cli
[ -x "$cli" ] || { echo "build first: scripts/build release" >&2; exit 2; }
missing=()
for p in lshw inxi bc; do command -v "$p" >/dev/null || missing+=("$p"); done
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

ours=$(mean_ms "$cli" scan --out "$out/report")
lshw_ms=$(mean_ms lshw -quiet -json)
inxi_ms=$(mean_ms inxi -Fxxc0 --tty)
printf '%-22s %10s ms\n' "rigview-cli scan" "$ours" "lshw -json" "$lshw_ms" "inxi -Fxx" "$inxi_ms"
printf 'lshw / rigview: %.1fx   inxi / rigview: %.1fx   (%s runs each)\n' \
  "$(echo "$lshw_ms / $ours" | bc -l)" "$(echo "$inxi_ms / $ours" | bc -l)" "$runs"
