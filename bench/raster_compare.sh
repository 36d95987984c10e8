#!/usr/bin/env bash
# The reference rasterizer beside Mesa's software OpenGL, with Mesa on one thread and on its default
# threads. usage: bench/raster_compare.sh [runs]   (after scripts/build release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench/raster_compare
[ -x "$bin" ] || { echo "build first: scripts/build release" >&2; exit 2; }
LP_NUM_THREADS=1 "$bin" "${1:-20}"
echo
env -u LP_NUM_THREADS "$bin" "${1:-20}"
