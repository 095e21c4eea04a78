#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then every installed file checked the way a desktop
# reads it (check-files.sh); the build tree's programs carry no library search path either.
# Usage: check-install.sh CMAKE BUILD-DIR MIME-TYPE-OF FIXTURES-DIR APP-ID
set -euo pipefail

cmake=$1 build=$2 mime_type_of=$3 fixtures=$4 app_id=$5
fail() { echo "check-install: FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for file in "$build"/bin/velmora "$build"/bin/velmora-render; do
    ! readelf -d "$file" | grep -qE 'RPATH|RUNPATH' || fail "$file carries a library search path"
done
"$(dirname "$0")/check-files.sh" "$prefix" "$mime_type_of" "$fixtures" "$app_id"
