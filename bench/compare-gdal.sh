#!/usr/bin/env bash
# velmora-render against GDAL's gdal_translate (a general raster library, our yardstick) on large
# Terragen files, and on the same heights as 16-bit PNGs (written by GDAL's PNG driver: zlib level
# 6 and adaptive filters, as terrain tools write them): both reduce the file to a 257 x 257 picture. Times warm (file in the page cache)
# and cold (only the data file evicted before each run), the page cache the file holds after one
# cold open, and peak resident memory; prints each as a ratio to GDAL or to what is needed.
#
# usage: bench/compare-gdal.sh            (sizes 8193 and 16385, 10 runs each)
#   VELMORA_RENDER=path  the renderer to time (default build/bin/velmora-render)
#   SIZES="8193 16385"   RUNS=10          COMPARE_DIR=folder for the generated files (kept, 0.7 GB)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
render=${VELMORA_RENDER:-$repo/build/bin/velmora-render}
sizes=${SIZES:-"8193 16385"}
runs=${RUNS:-10}
work=${COMPARE_DIR:-${TMPDIR:-/tmp}/velmora-compare-gdal}

"$repo/scripts/install-deps" bench
[[ -x "$render" ]] || { echo "compare-gdal: no renderer at $render (run make build)" >&2; exit 2; }
mkdir -p "$work"

# An n x n Terragen file of rolling hills, written once and kept for later runs.
terrain() {
  local n=$1 file=$work/hills-$1.ter
  [[ -s "$file" ]] || python3 - "$n" "$file.part" <<'EOF'
import math, struct, sys
n, path = int(sys.argv[1]), sys.argv[2]
with open(path, "wb") as out:
    out.write(b"TERRAGENTERRAIN ")
    out.write(b"SIZE" + struct.pack("<hh", n - 1, 0))
    out.write(b"XPTS" + struct.pack("<hh", n, 0))
    out.write(b"YPTS" + struct.pack("<hh", n, 0))
    out.write(b"ALTW" + struct.pack("<hh", 100, 20))
    # 64 distinct rows, each a wave shifted along the row, repeated down the file.
    wave = [int(20000 * math.sin(x * 0.003)) for x in range(n + 64)]
    rows = [struct.pack("<%dh" % n, *wave[k:k + n]) for k in range(64)]
    for y in range(n):
        out.write(rows[y % 64])
    out.write(b"EOF ")
EOF
  [[ -s "$file" ]] || mv "$file.part" "$file"
  echo "$file"
}

evict() { dd if="$1" iflag=nocache count=0 status=none; } # posix_fadvise(POSIX_FADV_DONTNEED)
cached_bytes() { fincore --bytes --noheadings --output RES "$1" | tr -d ' '; }
peak_rss_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

for n in $sizes; do
  file=$(terrain "$n")
  velmora="$render $file --map $work/velmora.png"
  gdal="gdal_translate -q -of BMP -ot Byte -scale -outsize 257 257 -r near $file $work/gdal.bmp"

  hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json "$work/warm-$n.json" \
    -n velmora "$velmora" -n gdal "$gdal" >/dev/null
  hyperfine -N --style basic --runs "$runs" --prepare "dd if=$file iflag=nocache count=0 status=none" \
    --export-json "$work/cold-$n.json" -n velmora "$velmora" -n gdal "$gdal" >/dev/null

  evict "$file"; $velmora >/dev/null; velmora_cache=$(cached_bytes "$file")
  evict "$file"; $gdal >/dev/null; gdal_cache=$(cached_bytes "$file")
  velmora_rss=$(peak_rss_kb $velmora)
  gdal_rss=$(peak_rss_kb $gdal)

  python3 - "$n" "$work" "$velmora_cache" "$gdal_cache" "$velmora_rss" "$gdal_rss" <<'EOF'
import json, sys
n, work = int(sys.argv[1]), sys.argv[2]
velmora_cache, gdal_cache, velmora_rss, gdal_rss = map(int, sys.argv[3:7])
# The rows the 257-row stretch reads, two bytes per sample.
needed = 257 * n * 2
# The page cache holds whole pages: the fewest 4 KiB pages holding every sample the stretch
# picks (rows from byte 48 of the file, source index (2t + 1) n / 514 for t = 0..256) is the
# least any reader going through the cache can leave there.
def picked(t):
    return (2 * t + 1) * n // 514
pages = {0}  # the header
for t in range(257):
    row = 48 + picked(t) * n * 2
    pages.update(range((row + 2 * picked(0)) // 4096, (row + 2 * picked(256) + 1) // 4096 + 1))
page_floor = 4096 * len(pages)
def means(kind):
    results = json.load(open("%s/%s-%d.json" % (work, kind, n)))["results"]
    return {r["command"]: (r["mean"], r["stddev"] or 0.0) for r in results}
print("\n%d x %d Terragen file (%.0f MB; the rows a 257-row picture needs: %.2f MB)"
      % (n, n, (n * n * 2 + 56) / 1e6, needed / 1e6))
print("%-6s %18s %18s %8s %8s" % ("", "velmora (ms)", "gdal (ms)", "ratio", "target"))
# The time targets are set for the largest file.
for kind, target in (("warm", 0.15), ("cold", 0.1)):
    m = means(kind)
    (v, vs), (g, gs) = m["velmora"], m["gdal"]
    verdict = "%7.2fx %s" % (target, "met" if v / g <= target else "MISSED") if n == 16385 else ""
    print("%-6s %10.2f ± %5.2f %10.2f ± %5.2f %7.3fx %s"
          % (kind, v * 1e3, vs * 1e3, g * 1e3, gs * 1e3, v / g, verdict))
print("page cache after one cold open: velmora %.2f MB (%.2fx needed; target 1.20x %s), gdal %.2f MB (%.2fx)"
      % (velmora_cache / 1e6, velmora_cache / needed,
         "met" if velmora_cache <= 1.2 * needed else "MISSED", gdal_cache / 1e6, gdal_cache / needed))
print("  the pages holding the picked samples: %.2f MB (%.2fx needed), the least a cached read leaves"
      % (page_floor / 1e6, page_floor / needed))
print("peak RSS: velmora %.1f MB (target < 20 MB %s), gdal %.1f MB"
      % (velmora_rss / 1024, "met" if velmora_rss < 20 * 1024 else "MISSED", gdal_rss / 1024))
EOF
done

# The same hills as 16-bit grey PNGs: every byte of the image data is inflated by any reader, so
# the time is compared warm only; peak resident memory against 40 MB.
for n in $sizes; do
  ter=$(terrain "$n")
  png=$work/hills-$n.png
  [[ -s "$png" ]] || { gdal_translate -q -of PNG -ot UInt16 -scale -32768 32767 0 65535 "$ter" "$png.part.png" \
    && mv "$png.part.png" "$png"; rm -f "$png.part.png.aux.xml"; }
  velmora="$render $png --map $work/velmora.png"
  gdal="gdal_translate -q -of BMP -ot Byte -scale -outsize 257 257 -r near $png $work/gdal.bmp"
  hyperfine -N --style basic --warmup 1 --runs "$runs" --export-json "$work/png-$n.json" \
    -n velmora "$velmora" -n gdal "$gdal" >/dev/null
  velmora_rss=$(peak_rss_kb $velmora)
  gdal_rss=$(peak_rss_kb $gdal)
  python3 - "$n" "$work" "$png" "$velmora_rss" "$gdal_rss" <<'EOF'
import json, os, sys
n, work, png = int(sys.argv[1]), sys.argv[2], sys.argv[3]
velmora_rss, gdal_rss = map(int, sys.argv[4:6])
results = {r["command"]: (r["mean"], r["stddev"] or 0.0)
           for r in json.load(open("%s/png-%d.json" % (work, n)))["results"]}
(v, vs), (g, gs) = results["velmora"], results["gdal"]
print("\n%d x %d 16-bit PNG (%.0f MB)" % (n, n, os.path.getsize(png) / 1e6))
print("warm   velmora %10.2f ± %5.2f ms   gdal %10.2f ± %5.2f ms   ratio %.3fx" % (v * 1e3, vs * 1e3, g * 1e3, gs * 1e3, v / g))
print("peak RSS: velmora %.1f MB (target <= 40 MB %s), gdal %.1f MB"
      % (velmora_rss / 1024, "met" if velmora_rss <= 40 * 1024 else "MISSED", gdal_rss / 1024))
EOF
done
