#!/usr/bin/env bash
# Our reference rasterizer beside Mesa's llvmpipe on the virtual PC and a sphere, in one table.
# usage: bench/raster_compare.sh [frames]   (after scripts/build release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bench/raster_compare
[ -x "$bin" ] || { echo "build first: scripts/build release" >&2; exit 2; }
echo "at $(git rev-parse --short HEAD), load: $(cut -d' ' -f1-3 /proc/loadavg)"
exec "$bin" "${1:-30}"
