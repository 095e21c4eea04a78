#!/usr/bin/env bash
# Checks an installed Velmora the way a desktop reads it: both programs and the image codecs
# they load, the launcher, the software-centre entry, the thumbnailer run as a file manager runs
# it, the file types, the icon at every size, the manual pages. Shared by the check of
# `cmake --install` and the check of the Debian package.
# Usage: check-files.sh PREFIX MIME-TYPE-OF FIXTURES-DIR APP-ID
# PREFIX is the installed tree (.../usr for a package); files are made in a folder of its own.
set -euo pipefail

prefix=$1 mime_type_of=$2 fixtures=$3 app_id=$4
fail() { echo "check-files: FAIL: $*" >&2; exit 1; }
step() { echo "check-files: $*"; }
for tool in desktop-file-validate xmllint update-mime-database appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps launcher)"
done
share=$prefix/share
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Width and height of a PNG: the big-endian words at bytes 16 and 20; "" when it is no PNG.
png_size() {
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}

# A raw map of 257 x 257 bytes and a 16-bit raw map of 64 x 64 samples, made here so the
# checks need no fixture; the fixtures add a real Terragen file, PNG and bitmap when present.
head -c 66049 /dev/zero | tr '\0' '\140' >"$work/plain.raw"
awk 'BEGIN { for (i = 0; i < 64 * 64; i++) printf "%c%c", 0, (i * 7) % 256 }' </dev/null >"$work/ramp.r16"
[[ $(stat -c %s "$work/ramp.r16") == 8192 ]] || fail "could not make the 16-bit raw map"

step "programs"
for program in velmora velmora-render; do
    [[ -x $prefix/bin/$program ]] || fail "no bin/$program"
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version) || fail "$program --version"
    [[ $version =~ ^$program\ [0-9]+\.[0-9]+ ]] || fail "$program --version printed '$version'"
done
# Qt's image codecs come as a module the renderer finds beside its own installed place,
# whatever the current folder: a bitmap written by it, then read back.
render=$prefix/bin/velmora-render
(cd / && "$render" "$work/plain.raw" --height "$work/height.bmp" >/dev/null) || fail "velmora-render cannot write a bitmap"
(cd / && "$render" "$work/height.bmp" >/dev/null) || fail "velmora-render cannot read the bitmap it wrote"
# No library search path: an empty entry there would make the loader look in the current folder.
for file in "$prefix"/bin/* "$prefix"/lib*/velmora/* "$prefix"/lib/*/velmora/*; do
    [[ -f $file ]] || continue
    ! readelf -d "$file" | grep -qE 'RPATH|RUNPATH' || fail "$file carries a library search path"
done

step "launcher"
launcher=$share/applications/$app_id.desktop
[[ -f $launcher ]] || fail "no $launcher"
desktop-file-validate "$launcher" || fail "desktop-file-validate rejects $launcher"
for line in 'Exec=velmora %f' 'Icon=velmora' 'Categories=Graphics;Viewer;'; do
    grep -qxF "$line" "$launcher" || fail "the launcher lacks '$line'"
done
velmora_types="application/x-terragen application/x-heightmap-r16 application/x-heightmap-r32 application/x-srtm-hgt application/x-esri-ascii-grid"
mime_types=$(sed -n 's/^MimeType=//p' "$launcher")
for type in $velmora_types image/bmp image/png image/tiff image/x-portable-graymap; do
    [[ ";$mime_types" == *";$type;"* ]] || fail "the launcher does not offer to open $type"
done
[[ ";$mime_types" != *";application/octet-stream;"* ]] || fail "the launcher offers to open every binary file"

step "software-centre entry"
metainfo=$share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || fail "no $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "$metainfo does not launch $app_id.desktop"
for type in ${mime_types//;/ }; do
    grep -qF "<mediatype>$type</mediatype>" "$metainfo" || fail "$metainfo does not provide $type"
done
for program in velmora velmora-render; do
    grep -qF "<binary>$program</binary>" "$metainfo" || fail "$metainfo does not provide $program"
done

step "file types"
package=$share/mime/packages/velmora.xml
xmllint --noout "$package" || fail "xmllint rejects $package"
# One database of the system's types and ours, as the package's trigger builds it: a PGP key
# named .asc is then seen to stay a PGP key, and a plain text to stay text.
mkdir -p "$work/mime/packages"
cp "$package" /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database rejects $package"
export XDG_DATA_DIRS=$work
printf 'TERRAGENTERRAIN XPTS' >"$work/terrain.ter"
printf 'TERRAGENTERRAIN XPTS' >"$work/signature-only"
printf 'TERRAGENTERRAIM XPTS' >"$work/near-miss"
printf 'ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 30\n1 2\n' >"$work/grid.asc"
printf 'NCOLS 2\nNROWS 1\nXLLCORNER 0\nYLLCORNER 0\nCELLSIZE 30\n1 2\n' >"$work/GRID-UPPER.ASC"
printf -- '-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQENBF\n-----END PGP PUBLIC KEY BLOCK-----\n' >"$work/key.asc"
printf 'Notes on the survey.\n' >"$work/notes.asc"
for name in map.r16 map.r32 N46E007.hgt s12w120.hgt tile.hgt; do
    cp "$work/ramp.r16" "$work/$name"
done
# file, then the type by name alone, by name and content, by content alone: "-" not checked,
# "!type" anything but that type.
expect() { # FILE HOW FOUND WANTED
    case $4 in
        -) ;;
        !*) [[ $3 != "${4#!}" ]] || fail "$1 is taken for ${4#!} $2" ;;
        *) [[ $3 == "$4" ]] || fail "$1 is $3 $2, not $4" ;;
    esac
}
while read -r file by_name by_default by_content; do
    read -r name default content < <("$mime_type_of" "$work/$file")
    expect "$file" "by its name" "$name" "$by_name"
    expect "$file" "to a file manager" "$default" "$by_default"
    expect "$file" "by its content" "$content" "$by_content"
done <<'EOF'
terrain.ter application/x-terragen application/x-terragen application/x-terragen
signature-only - application/x-terragen application/x-terragen
near-miss - - !application/x-terragen
map.r16 application/x-heightmap-r16 application/x-heightmap-r16 -
map.r32 application/x-heightmap-r32 application/x-heightmap-r32 -
N46E007.hgt application/x-srtm-hgt application/x-srtm-hgt -
s12w120.hgt application/x-srtm-hgt application/x-srtm-hgt -
tile.hgt application/x-srtm-hgt application/x-srtm-hgt -
grid.asc - application/x-esri-ascii-grid application/x-esri-ascii-grid
GRID-UPPER.ASC - application/x-esri-ascii-grid application/x-esri-ascii-grid
key.asc - application/pgp-keys application/pgp-keys
notes.asc - text/plain !application/x-esri-ascii-grid
EOF
export -n XDG_DATA_DIRS

step "thumbnailer"
thumbnailer=$share/thumbnailers/velmora.thumbnailer
[[ -f $thumbnailer ]] || fail "no $thumbnailer"
[[ $(head -n 1 "$thumbnailer") == '[Thumbnailer Entry]' ]] || fail "$thumbnailer is no thumbnailer entry"
try_exec=$(sed -n 's/^TryExec=//p' "$thumbnailer")
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
[[ -x $prefix/bin/$try_exec ]] || fail "TryExec names '$try_exec', which is not installed"
thumb_types=$(sed -n 's/^MimeType=//p' "$thumbnailer")
for type in $velmora_types; do
    [[ ";$thumb_types" == *";$type;"* ]] || fail "the thumbnailer does not draw $type"
done
for type in ${thumb_types//;/ }; do
    [[ ";$mime_types" == *";$type;"* ]] || fail "the thumbnailer draws $type, which Velmora does not open"
done
# Run as a desktop runs it: the program found on the search path, %s %i %o substituted, in a
# bare environment (no home, no settings, no display), from the root folder, and without a
# network where this machine lets a process drop it.
isolate=()
unshare -n true 2>/dev/null && isolate=(unshare -n)
thumbnail() { # SIZE INPUT OUTPUT
    local words=() word
    for word in $exec_line; do
        case $word in
            %s) words+=("$1") ;; %i) words+=("$2") ;; %o) words+=("$3") ;; *) words+=("$word") ;;
        esac
    done
    (cd / && env -i PATH="$prefix/bin:/usr/bin:/bin" "${isolate[@]}" "${words[@]}")
}
inputs=("$work/ramp.r16 64" "$work/plain.raw 100")
if [[ -d $fixtures ]]; then
    inputs+=("$fixtures/terragen/assimp-RealisticTerrain.ter 128" "$fixtures/pngsuite/basn0g16.png 256"
             "$fixtures/bmpsuite/g/rgb24.bmp 1024" "$fixtures/dem/hgt/N44W072.hgt 512"
             "$fixtures/dem/asc/landlab-DEM-kootenai_37x50_1x1.asc 33")
else
    step "no fixtures at $fixtures: thumbnails of generated maps only"
fi
for input in "${inputs[@]}"; do
    read -r file size <<<"$input"
    [[ -f $file ]] || fail "no $file among the fixtures"
    out=$work/thumb-$size.png
    thumbnail "$size" "$file" "$out" || fail "the thumbnailer failed on $file"
    [[ $(png_size "$out") == "${size}x$size" ]] || fail "the thumbnail of $file is not a ${size}x$size PNG"
done
head -c 40 "$fixtures/terragen/assimp-RealisticTerrain.ter" 2>/dev/null >"$work/broken.ter" ||
    printf 'TERRAGENTERRAIN XPTS\1\0' >"$work/broken.ter"
for broken in "$work/broken.ter" "$work/missing.r16"; do
    ! thumbnail 128 "$broken" "$work/broken.png" 2>/dev/null || fail "the thumbnailer succeeded on $broken"
    [[ ! -e $work/broken.png ]] || fail "the thumbnailer left an output for $broken"
done

step "icon"
svg=$share/icons/hicolor/scalable/apps/velmora.svg
xmllint --noout "$svg" || fail "xmllint rejects $svg"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/velmora.png
    [[ -f $png ]] || fail "no $png"
    [[ $(png_size "$png") == "${size}x$size" ]] || fail "$png is not ${size}x$size"
done

step "manual pages"
for page in velmora velmora-render; do
    man=$share/man/man1/$page.1.gz
    [[ -f $man ]] || fail "no $man"
    gzip -t "$man" || fail "$man is not compressed"
    zcat "$man" >"$work/$page.1"
    grep -q '^\.SH NAME' "$work/$page.1" || fail "$man has no NAME section"
    ! grep -q '@[A-Z_]*@' "$work/$page.1" || fail "$man still holds a placeholder"
    if command -v groff >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$work/$page.1" 2>&1)
        [[ -z $warnings ]] || fail "groff warns on $man: $warnings"
    fi
done
step "all installed files check out"
