#pragma once

// Small TIFF files written through libtiff for the tests, fuzz seeds and benchmarks: any sample
// type, strips or tiles, any compression, GDAL's no-data tag.

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {

struct TiffLayout {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint16_t bits = 8;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t samples = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint32_t tileWidth = 0; // 0: strips of rowsPerStrip rows
    std::uint32_t tileHeight = 0;
    std::uint32_t rowsPerStrip = 1;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t predictor = 0;
    // GDAL's tag 42113 when not empty. A plain pointer: gcc 12 at -O3 takes a std::string member
    // of a designated-initializer table for uninitialised (-Wmaybe-uninitialized).
    const char* noData = "";
    bool bigEndian = false;
};

// Writes the image; sample(x, y, s) gives sample s of pixel (x, y), converted to the type.
inline void WriteTiff(const std::string& path, const TiffLayout& layout,
                      const std::function<double(std::uint32_t, std::uint32_t, int)>& sample)
{
    TIFF* tif = TIFFOpen(path.c_str(), layout.bigEndian ? "wb" : "wl");
    if (!tif)
        throw std::runtime_error("cannot write " + path);
    static const TIFFFieldInfo kNoDataField = {42113, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
                                               const_cast<char*>("GDALNoDataValue")};
    TIFFMergeFieldInfo(tif, &kNoDataField, 1);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, layout.format);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    if (layout.predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, layout.predictor);
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<std::uint16_t> map(std::size_t(1) << layout.bits, 0);
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    }
    if (*layout.noData)
        TIFFSetField(tif, 42113, layout.noData);

    const std::size_t bytes = (layout.bits + 7) / 8;
    const int planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    const int perPixel = layout.planar == PLANARCONFIG_SEPARATE ? 1 : layout.samples;
    auto put = [&](std::uint8_t* out, std::uint32_t x, std::uint32_t y, int s) {
        const double v = sample(x, y, s);
        if (layout.format == SAMPLEFORMAT_IEEEFP && layout.bits == 32) {
            const float f = float(v);
            std::memcpy(out, &f, 4);
        } else if (layout.format == SAMPLEFORMAT_IEEEFP && layout.bits == 64) {
            std::memcpy(out, &v, 8);
        } else if (layout.format == SAMPLEFORMAT_IEEEFP) {
            std::memset(out, 0, bytes); // other float widths are refused before any sample counts
        } else if (layout.bits < 8) {
            out[0] = std::uint8_t(v); // the tests' sub-byte images are refused before any sample counts
        } else {
            const auto i = std::int64_t(v);
            std::memcpy(out, &i, bytes); // the host is little-endian; libtiff swaps for "wb"
        }
    };
    if (layout.tileWidth) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tileWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tileHeight);
        std::vector<std::uint8_t> tile(std::size_t(TIFFTileSize(tif)));
        for (int plane = 0; plane < planes; ++plane)
            for (std::uint32_t ty = 0; ty < layout.height; ty += layout.tileHeight)
                for (std::uint32_t tx = 0; tx < layout.width; tx += layout.tileWidth) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (std::uint32_t r = 0; r < layout.tileHeight && ty + r < layout.height; ++r)
                        for (std::uint32_t c = 0; c < layout.tileWidth && tx + c < layout.width; ++c)
                            for (int s = 0; s < perPixel; ++s)
                                put(&tile[((r * layout.tileWidth + c) * perPixel + s) * bytes], tx + c, ty + r, plane + s);
                    TIFFWriteTile(tif, tile.data(), tx, ty, 0, std::uint16_t(plane));
                }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
        std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(tif)));
        for (int plane = 0; plane < planes; ++plane)
            for (std::uint32_t y = 0; y < layout.height; ++y) {
                for (std::uint32_t x = 0; x < layout.width; ++x)
                    for (int s = 0; s < perPixel; ++s)
                        put(&line[(x * perPixel + s) * bytes], x, y, plane + s);
                TIFFWriteScanline(tif, line.data(), y, std::uint16_t(plane));
            }
    }
    TIFFClose(tif);
}

} // namespace velmora::test
