#!/usr/bin/env bash
# rigview-cli render end to end: a model file becomes a PNG of the asked size; bad arguments fail.
set -euo pipefail
cli="$1"
data="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$cli" render --out "$out/cube.png" --size 320x240 --background 0x336699 "$data/x/lit_cube.x"
[ "$(head -c 8 "$out/cube.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
[ "$(od -An -tu1 -j16 -N8 "$out/cube.png" | tr -s ' ' | sed 's/^ //')" = "0 0 1 64 0 0 0 240" ]
# The same command line without a bad option must draw, so each refusal below is the option's.
"$cli" render --out "$out/control.png" "$data/x/lit_cube.x"
[ -s "$out/control.png" ] || { echo "the control row drew nothing"; exit 1; }
for bad in "--size 0x10" "--size big" "--background 0xGG"; do
  # shellcheck disable=SC2086
  if "$cli" render --out "$out/x.png" $bad "$data/x/lit_cube.x" 2>/dev/null; then
    echo "accepted: $bad"; exit 1
  fi
done
if "$cli" render --out "$out/x.png" "$data/x/no-such.x" 2>/dev/null; then echo "a missing model was accepted"; exit 1; fi
# A file with a damaged mesh: the picture of the rest, the mesh named, exit 1.
status=0
"$cli" render --out "$out/damaged.png" --fit "$data/x/damaged.x" 2>"$out/err" || status=$?
[ "$status" -eq 1 ] && [ -s "$out/damaged.png" ] && grep -qF "mesh 'Bad' in frame 'Broken': face index out of range" \
  "$out/err" || { echo "damaged.x: exit $status, $(cat "$out/err")"; exit 1; }
if "$cli" render "$data/x/lit_cube.x" 2>/dev/null; then echo "no --out was accepted"; exit 1; fi
# The virtual PC: assembled from the generated model files, lit by a report, turned, drawn.
"$cli" render --out "$out/pc.png" --size 320x240 --report "$data/desktop.report" --do viewall --do in \
  --drag 160,100,150,140
[ "$(od -An -tu1 -j16 -N8 "$out/pc.png" | tr -s ' ' | sed 's/^ //')" = "0 0 1 64 0 0 0 240" ]
# Found parts after view-all gives back the picture after the build, to the byte.
"$cli" render --out "$out/built.png" --report "$data/desktop.report"
"$cli" render --out "$out/found.png" --report "$data/desktop.report" --do viewall --do found
cmp -s "$out/built.png" "$out/found.png" || { echo "viewall then found differs from the built picture"; exit 1; }
# A front USB socket under the pointer once every part is shown; nothing named there before.
[ "$("$cli" pick 315 445 --do viewall)" = "$(printf 'Frame5Cube_1211\nUSB 9 (Front)')" ]
[ "$("$cli" pick 315 445 | tr -d '\n')" = "" ]
# A click on the graphics card of a fixture scan names the card the snapshot holds on a third line.
"$cli" scan --fixture "$data/desktop.fixture.json" --out "$out/report" --snapshot-out "$out/desktop.rigview.json" \
  >/dev/null 2>&1
[ "$("$cli" pick 445 300 --snapshot "$out/desktop.rigview.json")" = \
  "$(printf 'Frame1Cube_21\nAGP Card\nNVIDIA GeForce RTX 4070 graphics card')" ]
if "$cli" render --out "$out/x.png" --do fly 2>/dev/null; then echo "an unknown command was accepted"; exit 1; fi
if "$cli" pick 1 2>/dev/null; then echo "a pick without Y was accepted"; exit 1; fi
# Standard output, and a full device reported as such instead of a missing picture passing as drawn.
[ "$("$cli" render --out - --size 8x8 "$data/x/lit_cube.x" | head -c 8 | od -An -tx1 | tr -d ' \n')" = \
  "89504e470d0a1a0a" ]
status=0
"$cli" render --out /dev/full --size 8x8 "$data/x/lit_cube.x" 2>"$out/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "cannot write '/dev/full': No space left on device" "$out/err" || {
  echo "render to /dev/full: exit $status, $(cat "$out/err")"; exit 1; }
