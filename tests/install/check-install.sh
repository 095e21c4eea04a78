#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then each installed file checked the way a desktop
# reads it: both programs and the image codecs they load, the launcher, the Terragen file type, the icon at every size, the
# manual pages.
# Usage: check-install.sh CMAKE BUILD-DIR MIME-TYPE-OF TERRAGEN-FILE
set -euo pipefail

cmake=$1 build=$2 mime_type_of=$3 terrain=$4
fail() { echo "check-install: FAIL: $*" >&2; exit 1; }
step() { echo "check-install: $*"; }
for tool in desktop-file-validate xmllint update-mime-database; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps launcher)"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
share=$prefix/share

step "programs"
for program in velmora velmora-render; do
    [[ -x $prefix/bin/$program ]] || fail "no bin/$program"
done
for program in velmora velmora-render; do
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version) || fail "$program --version"
    [[ $version =~ ^$program\ [0-9]+\.[0-9]+ ]] || fail "$program --version printed '$version'"
done

# Qt's image codecs come as a module the renderer finds beside its own installed place,
# whatever the current folder: a bitmap written by it, then read back.
render=$prefix/bin/velmora-render
(cd / && "$render" "$terrain" --height "$prefix/height.bmp" >/dev/null) || fail "velmora-render cannot write a bitmap"
(cd / && "$render" "$prefix/height.bmp" >/dev/null) || fail "velmora-render cannot read the bitmap it wrote"
# No library search path, installed or in the build tree: an empty entry there would make the
# loader look in the current folder.
for file in "$prefix"/bin/* "$prefix"/lib*/velmora/* "$prefix"/lib/*/velmora/* "$build"/bin/velmora "$build"/bin/velmora-render; do
    [[ -f $file ]] || continue
    ! readelf -d "$file" | grep -qE 'RPATH|RUNPATH' || fail "$file carries a library search path"
done

step "launcher"
launcher=$share/applications/velmora.desktop
desktop-file-validate "$launcher" || fail "desktop-file-validate rejects $launcher"
for line in 'Exec=velmora %f' 'Icon=velmora' 'Categories=Graphics;Viewer;Science;'; do
    grep -qxF "$line" "$launcher" || fail "the launcher lacks '$line'"
done
mime_types=$(sed -n 's/^MimeType=//p' "$launcher")
for type in application/x-terragen image/bmp image/png application/octet-stream; do
    [[ ";$mime_types" == *";$type;"* ]] || fail "the launcher does not offer to open $type"
done

step "file type"
package=$share/mime/packages/velmora.xml
xmllint --noout "$package" || fail "xmllint rejects $package"
update-mime-database "$share/mime" || fail "update-mime-database rejects $package"
[[ -f $share/mime/application/x-terragen.xml ]] || fail "no application/x-terragen in the built database"
# A Terragen file is known by its name and, renamed, by its first bytes alone.
cp "$terrain" "$prefix/terrain.ter"
cp "$terrain" "$prefix/terrain.dat"
printf 'TERRAGENTERRAIN ' >"$prefix/signature-only"
export XDG_DATA_DIRS=$share
for file in terrain.ter terrain.dat signature-only; do
    read -r by_name by_content < <("$mime_type_of" "$prefix/$file")
    [[ $by_content == application/x-terragen ]] || fail "$file is $by_content by its content"
    [[ $file != *.ter || $by_name == application/x-terragen ]] || fail "$file is $by_name by its name"
done
printf 'TERRAGENTERRAIM ' >"$prefix/near-miss"
read -r _ by_content < <("$mime_type_of" "$prefix/near-miss")
[[ $by_content != application/x-terragen ]] || fail "a near miss of the signature is taken for Terragen"

step "icon"
svg=$share/icons/hicolor/scalable/apps/velmora.svg
xmllint --noout "$svg" || fail "xmllint rejects $svg"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/velmora.png
    [[ -f $png ]] || fail "no $png"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is $width x $height"
done

step "manual pages"
for page in velmora velmora-render; do
    man=$share/man/man1/$page.1
    [[ -f $man ]] || fail "no $man"
    grep -q '^\.SH NAME' "$man" || fail "$man has no NAME section"
    ! grep -q '@[A-Z_]*@' "$man" || fail "$man still holds a placeholder"
    if command -v groff >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$man" 2>&1)
        [[ -z $warnings ]] || fail "groff warns on $man: $warnings"
    fi
done
step "all installed files check out"
