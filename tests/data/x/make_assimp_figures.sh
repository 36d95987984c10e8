#!/usr/bin/env bash
# Writes assimp_figures.txt: what `assimp info` (assimp-utils) prints for each .x file of Debian's
# assimp-testmodels, with its default post-processing and raw (-r). Run once by hand; the tests read the
# table and do not need the tool.
set -euo pipefail
cd /usr/share/assimp/models/X
{
  echo "# Made by tests/data/x/make_assimp_figures.sh with assimp-utils $(dpkg-query -W -f='${Version}' assimp-utils)."
  echo "# file meshes vertices raw_vertices faces min_x min_y min_z max_x max_y max_z (\"refused\" when it cannot load)"
  for f in $(grep -l '^xof ' ./* | sort) ../invalid/empty.x; do
    f="${f#./}"
    if ! assimp info "$f" >/dev/null 2>&1; then echo "$f refused"; continue; fi
    printf '%s' "$f"
    { assimp info "$f"; assimp info "$f" -r; } 2>/dev/null | awk '
      /^Meshes: / { if (!m) m = $2 }
      /^Vertices:/ { v[n++] = $2 }
      /^Faces:/ { if (!fc) fc = $2 }
      /^Minimum point/ { if (!lo) { gsub(/[()]/, ""); lo = $3 " " $4 " " $5 } }
      /^Maximum point/ { if (!hi) { gsub(/[()]/, ""); hi = $3 " " $4 " " $5 } }
      END { printf " %s %s %s %s %s %s\n", m, v[0], v[1], fc, lo, hi }'
  done
}
