#!/usr/bin/env bash
# The committed icon PNGs are what data/icons/make_pngs.sh renders from rigview.svg, at their folder's size.
set -euo pipefail
icons="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$icons/make_pngs.sh" "$scratch"
status=0
for png in "$scratch"/*/apps/rigview.png; do
  size="$(basename "$(dirname "$(dirname "$png")")")"
  committed="$icons/hicolor/$size/apps/rigview.png"
  if [ ! -f "$committed" ]; then
    echo "missing: $committed" >&2; status=1; continue
  fi
  if ! file "$committed" | grep -q "PNG image data, ${size/x/ x }"; then
    echo "$committed is not a ${size} PNG: $(file -b "$committed")" >&2; status=1
  fi
  cmp -s "$png" "$committed" || { echo "stale: $committed (run data/icons/make_pngs.sh)" >&2; status=1; }
done
exit $status
