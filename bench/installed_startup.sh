#!/usr/bin/env bash
# The installed rigview-cli's start-up: the whole process of `rigview-cli --version`, timed by hyperfine,
# from the Debian package unpacked into a scratch root. Goal: under 20 ms.
# usage: bench/installed_startup.sh [BUILD_DIR] (default build/release; builds the package there)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
dpkg -x "$scratch"/out/rigview_*_amd64.deb "$scratch/root"
cli="$scratch/root/usr/bin/rigview-cli"
"$cli" --version
hyperfine -N --warmup 20 --runs 300 --export-json "$scratch/times.json" "$cli --version"
python3 - "$scratch/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
ms = lambda key: r[key] * 1000
print(f"installed rigview-cli --version: median {ms('median'):.2f} ms, mean {ms('mean'):.2f} ms, "
      f"min {ms('min'):.2f} ms, CPU {ms('user') + ms('system'):.2f} ms (goal: under 20 ms)")
# The median: on a shared machine a few runs wait for a core, which says nothing about the program.
sys.exit(0 if ms("median") < 20 else 1)
PY
