#!/usr/bin/env bash
# The Debian package as a user gets it: CPack builds it from this build folder, lintian finds no error,
# and the programs unpacked into a scratch root (dpkg -x) work from there, keeping their files in the
# user's XDG folders and finding their media through the installed layout.
# usage: deb_check.sh BUILD_DIR TEST_DATA_DIR GRAB_CHECK BUILD_TREE_RIGVIEW_CLI
set -euo pipefail
build="$1" data="$2" grab_check="$3" build_cli="$4"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "deb: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$scratch/out/rigview_2.0.0_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$scratch/out")"
size=$(stat -c %s "$deb")
echo "deb: $(basename "$deb") is $size bytes"
[ "$size" -le $((12 * 1024 * 1024)) ] || fail "$deb is larger than 12 MB"

# Dependencies computed from the binaries; every part of the installed layout is there.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libqt6widgets6 libudev1 libpci3 libstb0; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/rigview ./usr/bin/rigview-cli ./usr/share/rigview/media/vm1.x \
  ./usr/share/applications/example.toval_technologies.Rigview.desktop \
  ./usr/share/metainfo/example.toval_technologies.Rigview.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/rigview.svg ./usr/share/icons/hicolor/16x16/apps/rigview.png \
  ./usr/share/icons/hicolor/256x256/apps/rigview.png ./usr/share/mime/packages/rigview.xml \
  ./usr/share/man/man1/rigview.1.gz ./usr/share/man/man1/rigview-cli.1.gz \
  ./usr/share/bash-completion/completions/rigview-cli ./usr/share/doc/rigview/copyright \
  ./usr/share/doc/rigview/changelog.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "$path is not in the package"
done

# lintian: no errors (warnings and notes are printed for whoever looks).
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q '^E:' "$scratch/lintian.log"; then fail "lintian reports errors"; fi

# Unpacked, with a fresh home: the programs run from the scratch root.
root="$scratch/root"
dpkg -x "$deb" "$root"
file -L "$root/usr/bin/rigview-cli" | grep -q stripped && ! file -L "$root/usr/bin/rigview-cli" | grep -q "not stripped" ||
  fail "rigview-cli is not stripped"
home="$scratch/home"
mkdir -p "$home" "$scratch/cwd"
cd "$scratch/cwd"
run() { env -i PATH=/usr/bin:/bin HOME="$home" "$@"; }
cli="$root/usr/bin/rigview-cli"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(run "$cli" --version)" = "rigview-cli $version" ] || fail "rigview-cli --version does not print $version"
[ "$(run "$root/usr/bin/rigview" --version)" = "rigview $version" ] || fail "rigview --version does not print $version"
run "$cli" scan --fixture "$data/desktop.fixture.json"
cmp "$home/.local/state/rigview/report" "$data/desktop.report" || fail "the report is not in ~/.local/state/rigview"
[ -z "$(ls -A "$root/usr/bin" | grep -v '^rigview')" ] || fail "files written under the prefix: $(ls "$root/usr/bin")"
run "$cli" tree --report "$home/.local/state/rigview/report" --host EXAMPLE-PC --ip 192.0.2.10 |
  cmp - "$data/desktop.tree.txt" || fail "the tree differs from desktop.tree.txt"
run "$cli" render --out pc.png --size 320x240 --report "$data/desktop.report"
[ "$(od -An -tu1 -j16 -N8 pc.png | tr -s ' ' | sed 's/^ //')" = "0 0 1 64 0 0 0 240" ] || fail "no 320x240 PNG"
# The model files came from <root>/usr/share/rigview/media: across a grid over the view, the parts
# named are the ones the build tree's program names, and there are some.
named=""
for x in 200 380 560 740; do
  for y in 180 330 480; do
    got="$(run "$cli" pick $x $y --report "$data/desktop.report")"
    want="$("$build_cli" pick $x $y --report "$data/desktop.report")"
    [ "$got" = "$want" ] || fail "pick $x $y names '$got', the build tree's program '$want'"
    named+="$got"
  done
done
[ -n "$(tr -d '\n' <<<"$named")" ] || fail "pick found no part anywhere: the media were not found"

# The privileged scan's helper is where the program and the polkit action look for it.
helper=/usr/libexec/rigview/rigview-smbios-helper
[ -x "$root$helper" ] || fail "no $helper in the package"
grep -q "exec.path\">$helper<" "$root/usr/share/polkit-1/actions/org.rigview.smbios-helper.policy" ||
  fail "the polkit action does not name $helper"
grep -qa "$helper" "$cli" || fail "rigview-cli does not look for $helper"

# The desktop program under Xvfb: it builds from the fixture and saves its window.
run xvfb-run -a -s "-screen 0 1920x1200x24" timeout 120 "$root/usr/bin/rigview" \
  --fixture "$data/desktop.fixture.json" --grab "$scratch/window.png"
"$grab_check" "$scratch/window.png"
cmp "$home/.local/state/rigview/report" "$data/desktop.report"
[ -f "$home/.config/rigview/tvrsc.ini" ] || fail "no settings in ~/.config/rigview"
echo "deb: installed and ran from $root"
