#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the MIME type pass their validators.
# usage: metadata_check.sh DATA_DIR
set -euo pipefail
data="$1"
desktop-file-validate "$data/example.toval_technologies.Rigview.desktop"
appstreamcli validate --no-net "$data/example.toval_technologies.Rigview.metainfo.xml"
# The MIME package must be what update-mime-database accepts, and must map the snapshot name to its type.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/packages"
cp "$data/rigview-mime.xml" "$scratch/packages/rigview.xml"
# (It notes on stderr that the scratch folder is not in XDG_DATA_DIRS; its status is what counts.)
update-mime-database "$scratch" 2>/dev/null || { update-mime-database "$scratch"; exit 1; }
grep -qx "60:application/x-rigview-snapshot+json:\*\.rigview\.json" "$scratch/globs2" ||
  { echo "the snapshot glob is missing from $scratch/globs2" >&2; cat "$scratch/globs2" >&2; exit 1; }
# The desktop entry opens that type and shows the installed icon.
grep -qx "MimeType=application/x-rigview-snapshot+json;" "$data/example.toval_technologies.Rigview.desktop"
grep -qx "Icon=rigview" "$data/example.toval_technologies.Rigview.desktop"
