#!/usr/bin/env bash
# Renders the application icon's PNG sizes from rigview.svg: data/icons/make_pngs.sh [OUTDIR]
# The PNGs are committed (the desktop program embeds one as its window icon); run this after editing the
# SVG. The test desktop_icons renders them again and fails when the committed ones are stale.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/hicolor}"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$here/rigview.svg" \
    --output "$out/${size}x${size}/apps/rigview.png"
done
