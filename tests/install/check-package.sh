#!/usr/bin/env bash
# `make package`'s .deb made from this build, checked as Debian and a user see it: its name and
# control fields, lintian, the copyright file against LICENSE, stripped programs, the image
# module in the multiarch library folder; then unpacked into a throw-away root, where both
# programs run and every installed file is checked (check-files.sh).
# Usage: check-package.sh CPACK BUILD-DIR VERSION LICENSE MIME-TYPE-OF FIXTURES-DIR APP-ID
set -euo pipefail

cpack=$1 build=$2 version=$3 license=$4 mime_type_of=$5 fixtures=$6 app_id=$7
fail() { echo "check-package: FAIL: $*" >&2; exit 1; }
step() { echo "check-package: $*"; }
for tool in dpkg-deb dpkg-shlibdeps lintian file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps package)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "cpack"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$work/out/velmora_$version-1_$arch.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

step "control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == velmora ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version-1" ]] || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == graphics ]] || fail "Section is '$(field Section)'"
[[ $(field Priority) == optional ]] || fail "Priority is '$(field Priority)'"
[[ -z $(field Homepage) ]] || fail "a Homepage where Velmora has none"
[[ $(field Description | wc -l) -ge 4 ]] || fail "the description has no several-line body"
# dpkg-shlibdeps found the libraries the programs and the module link.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 zlib1g; do
    [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
        fail "Depends lacks $library: $depends"
done

step "lintian"
# Errors fail; warnings and the rest are shown for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

step "unpacked into a throw-away root"
root=$work/root
dpkg-deb -x "$deb" "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
module=$root/usr/lib/$multiarch/velmora/velmora-qtcodecs.so
[[ -f $module ]] || fail "the image module is not in usr/lib/$multiarch/velmora"
for binary in "$root/usr/bin/velmora" "$root/usr/bin/velmora-render" "$module"; do
    file -b "$binary" | grep -q ', stripped' || fail "$binary is not stripped: $(file -b "$binary")"
done
doc=$root/usr/share/doc/velmora
[[ -f $doc/changelog.Debian.gz ]] || fail "no changelog.Debian.gz"
# The licence text in the copyright file is LICENSE's, line for line, after its title.
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no MIT licence"
# The text is the paragraph after the last "License: MIT" line (the first names the files' licence).
tac "$doc/copyright" | sed '/^License: MIT$/q' | tac | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/license-text"
diff <(tail -n +3 "$license") "$work/license-text" || fail "the copyright file's licence differs from LICENSE"

"$(dirname "$0")/check-files.sh" "$root/usr" "$mime_type_of" "$fixtures" "$app_id"
step "the package checks out"
