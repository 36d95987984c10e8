#!/usr/bin/env bash
# How close the two devices' pictures are: the gallery's views (the desktop fixture's first picture among
# them) drawn by the reference rasterizer and by the OpenGL device, with point sampled and with smooth
# textures, compared by ImageMagick's PSNR. The goal is 40 dB or more for every view.
# usage: bench/device_psnr.sh [OUTPUT_FOLDER]   (after scripts/build release; keeps the pictures there)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/device_psnr}"
command -v compare >/dev/null || { echo "device_psnr: ImageMagick's compare is missing (scripts/setup)" >&2; exit 2; }
for smooth in off on; do
  flag=()
  [ "$smooth" = on ] && flag=(--smooth)
  for device in reference opengl; do
    "$here/scripts/gallery" "$out/$device-$smooth" 941x642 --device "$device" "${flag[@]}" >/dev/null
  done
done
status=0
printf '%-12s %16s %16s\n' view "PSNR point dB" "PSNR smooth dB"
for picture in "$out"/reference-off/*.png; do
  view="$(basename "$picture" .png)"
  row=()
  for smooth in off on; do
    # compare prints the figure on stderr and exits 1 when the pictures differ at all.
    db="$(compare -metric PSNR "$out/reference-$smooth/$view.png" "$out/opengl-$smooth/$view.png" null: 2>&1 || true)"
    db="${db%% *}"
    row+=("$db")
    case "$db" in
      inf | [4-9][0-9]* | [1-9][0-9][0-9]*) ;;
      *) status=1 ;;
    esac
  done
  printf '%-12s %16s %16s\n' "$view" "${row[0]}" "${row[1]}"
done
[ "$status" -eq 0 ] || echo "some view is below 40 dB" >&2
exit "$status"
