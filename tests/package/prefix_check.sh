#!/usr/bin/env bash
# Where the privileged helper may be named by a polkit action (only where no user but root can replace
# it), and cpack's refusal to package a build configured for a prefix other than /usr.
# usage: prefix_check.sh SOURCE_DIR
set -euo pipefail
src="$1"
fail() { echo "prefix: $*" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

verdict() { cmake -DPATH="$1" -P "$src/cmake/root_only_path.cmake" 2>&1; }
expect() {
  local got
  got="$(verdict "$1")"
  [ "$got" = "$2" ] || fail "$1: '$got', expected '$2'"
}
expect /usr/libexec/rigview/rigview-smbios-helper root-only
expect /usr/no-such-folder/libexec/rigview/rigview-smbios-helper root-only
expect "$scratch/libexec/rigview/rigview-smbios-helper" "writable by $(dirname "$scratch")"  # /tmp: 1777
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$scratch/home/user/.local"
  chown 4242 "$scratch/home/user/.local"
  chmod 0755 "$scratch" "$scratch/home" "$scratch/home/user"
  expect "$scratch/home/user/.local/libexec/rigview/rigview-smbios-helper" "writable by $scratch/home/user/.local"
fi

# cpack reads the configured check before packaging.
for prefix in /usr /usr/local "$HOME/.local"; do
  sed "s|@CMAKE_INSTALL_PREFIX@|$prefix|g" "$src/cmake/package_check.cmake.in" >"$scratch/check.cmake"
  if cmake -P "$scratch/check.cmake" >"$scratch/out" 2>&1; then ok=yes; else ok=no; fi
  want=no
  [ "$prefix" = /usr ] && want=yes
  [ "$ok" = "$want" ] || fail "package check for prefix $prefix: accepted=$ok: $(cat "$scratch/out")"
done
echo "prefix: all checks passed"
