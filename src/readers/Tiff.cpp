/*
 * Turns a one-sample TIFF into rows of doubles, with libtiff doing the decoding. Opening the grid
 * reads the header and refuses a layout or sample type that Convert has no case for, so later
 * reads rely on kind_ and facts_ as they were set there. Read picks a strip or a tile path,
 * gathers the raw bytes of each wanted row and passes them through Convert, which widens the
 * samples and swaps the no-data value for kNoData before the row reaches the caller's sink.
 * Failures are thrown as Error with the file's path and, where there is one, libtiff's first
 * complaint.
 */
#include "Tiff.h"

#include "BinaryFile.h"
#include "ElevationMap.h"
#include "TiffClient.h"
#include "model/Error.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace velmora {

namespace {

constexpr ttag_t kGdalNoDataTag = 42113;

// The sample layouts Convert can decode. A kind fixes both how many bytes a sample takes and how
// its bits are read.
enum class Kind { U8, U16, I16, I32, F32 };

// Wording for refusals only. Grey has no case of its own: a two-sample MINISBLACK file is reported
// as "photometric interpretation 1".
std::string PhotometricName(std::uint16_t photometric)
{
    switch (photometric) {
    case PHOTOMETRIC_RGB:
        return "RGB colour";
    case PHOTOMETRIC_PALETTE:
        return "palette colour";
    case PHOTOMETRIC_SEPARATED:
        return "CMYK colour";
    case PHOTOMETRIC_YCBCR:
        return "YCbCr colour";
    case PHOTOMETRIC_MASK:
        return "a transparency mask";
    default:
        return "photometric interpretation " + std::to_string(photometric);
    }
}

// Names refused pairs as well as accepted ones, since it serves both the refusal message and
// facts_.sampleType: IEEE float with 64 bits gives "64-bit float".
std::string SampleName(std::uint16_t format, std::uint16_t bits)
{
    const std::string size = std::to_string(bits) + "-bit";
    switch (format) {
    case SAMPLEFORMAT_UINT:
        return "unsigned " + size;
    case SAMPLEFORMAT_INT:
        return "signed " + size;
    case SAMPLEFORMAT_IEEEFP:
        return size + " float";
    case SAMPLEFORMAT_VOID:
        return "untyped " + size;
    default:
        return size + " complex";
    }
}

// Format and width must both match, so 32-bit unsigned gives nullopt and the constructor refuses
// the file. A pair added here also needs a case in FieldTypeOf and Convert, and the right size in
// Read's sampleBytes.
std::optional<Kind> KindOf(std::uint16_t format, std::uint16_t bits)
{
    if (format == SAMPLEFORMAT_UINT && bits == 8)
        return Kind::U8;
    if (format == SAMPLEFORMAT_UINT && bits == 16)
        return Kind::U16;
    if (format == SAMPLEFORMAT_INT && bits == 16)
        return Kind::I16;
    if (format == SAMPLEFORMAT_INT && bits == 32)
        return Kind::I32;
    if (format == SAMPLEFORMAT_IEEEFP && bits == 32)
        return Kind::F32;
    return std::nullopt;
}

SampleType FieldTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::U8:
        return SampleType::UInt8;
    case Kind::U16:
        return SampleType::UInt16;
    case Kind::I16:
        return SampleType::Int16;
    case Kind::I32:
        return SampleType::Int32;
    case Kind::F32:
        return SampleType::Float32;
    }
    // No enumerator gets here; the function still needs a return after the switch.
    return SampleType::Float32;
}

class TiffGrid : public GridReader {
public:
    // The members are initialised in declaration order, so file_ and tiff_ are ready before the
    // body runs and Failed can already use both. A throw from the body leaves no grid behind, and
    // the members built so far are released.
    explicit TiffGrid(std::shared_ptr<BinaryFile> file) : kept_(std::move(file)), file_(*kept_), tiff_(file_)
    {
        const std::string& path = file_.path();
        if (!tiff_.get())
            throw Failed("is not a TIFF image it can read");

        // The values set here stand when a tag is absent, because TIFFGetField then leaves its
        // argument alone. A missing width or length therefore stays 0 and goes to the side check
        // as such, and a missing photometric tag counts as MINISBLACK.
        std::uint32_t width = 0, height = 0;
        std::uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
        std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
        TIFFGetField(tiff_.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff_.get(), TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_SAMPLEFORMAT, &format);
        TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetField(tiff_.get(), TIFFTAG_PHOTOMETRIC, &photometric);

        // Tested before the photometric value, so an RGB file is refused for its three samples and
        // the message still names the colour.
        if (samples != 1)
            throw Refused("holds " + std::to_string(samples) + " samples per pixel"
                          + (planar == PLANARCONFIG_SEPARATE ? " in separate planes" : "") + " ("
                          + PhotometricName(photometric) + "); heights are read from one sample per pixel");
        if (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE)
            throw Refused("holds " + PhotometricName(photometric) + "; heights are read from grey samples");
        const std::optional<Kind> kind = KindOf(format, bits);
        if (!kind)
            throw Refused("holds " + SampleName(format, bits) + " samples; heights are read from 8- or 16-bit unsigned, "
                          "16- or 32-bit signed or 32-bit float ones");
        kind_ = *kind;
        // The sides are unsigned 32-bit in the file and are capped at 2^30 before the cast:
        // 3000000000 would become negative as an int, but is checked as 1073741824. This has to
        // come before the uncapped casts to facts_ below.
        CheckGridSides("TIFF file " + path, int(std::min<std::uint32_t>(width, 1u << 30)),
                       int(std::min<std::uint32_t>(height, 1u << 30)));
        facts_.columns = int(width);
        facts_.rows = int(height);
        facts_.sampleType = SampleName(format, bits);
        // Unsigned samples are codes with a known top, 255 or 65535. Signed and float samples are
        // heights already, and their maxval is 0.
        facts_.scale = kind_ == Kind::U8 || kind_ == Kind::U16 ? SampleScale::Codes : SampleScale::Heights;
        facts_.maxval = kind_ == Kind::U8 ? 255 : kind_ == Kind::U16 ? 65535 : 0;
        facts_.fieldType = FieldTypeOf(kind_);
        facts_.header.emplace_back("layout", TIFFIsTiled(tiff_.get()) ? "tiles" : "strips");
        ReadNoData();
    }

    // Goes to the file because libtiff fetches its bytes through that same BinaryFile, on the
    // strip path and the tile path alike.
    void CancelWith(const FieldProgress* cancel) override { file_.CancelWith(cancel); }

    // Hands over the rows in the order `rows` lists them, reusing one buffer for the samples: each
    // call of take sees the current row, and the next row overwrites it.
    void Read(std::span<const int> rows, const RowSink& take) override
    {
        TIFF* tif = tiff_.get();
        const std::size_t sampleBytes = kind_ == Kind::U8 ? 1 : kind_ == Kind::U16 || kind_ == Kind::I16 ? 2 : 4;
        const std::size_t rowBytes = std::size_t(facts_.columns) * sampleBytes;
        std::vector<double> samples(std::size_t(facts_.columns));
        if (!TIFFIsTiled(tif)) {
            const tmsize_t scanline = TIFFScanlineSize(tif);
            // Convert reads rowBytes from the line, so a scanline shorter than that would send it
            // past the end of the buffer.
            if (scanline <= 0 || std::size_t(scanline) < rowBytes)
                throw Failed("could not be read");
            std::vector<std::uint8_t> line(static_cast<std::size_t>(scanline));
            std::uint16_t compression = COMPRESSION_NONE;
            TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
            std::uint32_t rowsPerStrip = 0;
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
            // The tag's default is the largest 32-bit value, meaning one strip for the whole
            // image. The clamp brings that down to the row count and keeps 0 out of the division
            // below.
            rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, std::uint32_t(facts_.rows));
            // A compressed strip is decoded from its first row on: the rows before a wanted
            // one in its strip are decoded into the same line and passed over.
            std::int64_t next = -1; // the row the decoder stands at, -1 before the first
            // With 16 compressed rows to a strip and rows 5, 20 and 22 wanted, row 5 decodes 0 to
            // 5, row 20 starts at its strip's top and decodes 16 to 20, and row 22 carries on from
            // 21. Uncompressed rows are read directly.
            for (const int y : rows) {
                std::int64_t from = y;
                if (compression != COMPRESSION_NONE) {
                    const std::int64_t stripTop = std::int64_t(y) / rowsPerStrip * rowsPerStrip;
                    // Decoding goes on from `next` only if that lies in the same strip and not
                    // past y; otherwise the strip is started again from its top.
                    from = next >= stripTop && next <= y ? next : stripTop;
                }
                for (std::int64_t r = from; r <= y; ++r)
                    if (TIFFReadScanline(tif, line.data(), std::uint32_t(r), 0) < 0)
                        throw Failed("could not be read");
                next = y + 1;
                Convert(line.data(), samples.data());
                take(y, samples);
            }
            return;
        }

        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        const tmsize_t tileBytes = TIFFTileSize(tif);
        const std::uint64_t bandBytes = std::uint64_t(rowBytes) * tileHeight;
        // These bounds keep the copies below inside both buffers: a tile must hold tileWidth x
        // tileHeight samples, and the products are taken in 64 bits so that large header values do
        // not wrap. The zero test also guards the division by tileHeight and the step of the tile
        // loop.
        if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || tileBytes > kLargestTiffBuffer
            || std::uint64_t(tileBytes) < std::uint64_t(tileWidth) * tileHeight * sampleBytes
            || bandBytes > std::uint64_t(kLargestTiffBuffer))
            throw Failed("has tiles it cannot read");
        // One row of tiles at a time: memory for the image's width times one tile's height.
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
        std::vector<std::uint8_t> band(static_cast<std::size_t>(bandBytes));
        // The top row of the tiles now in band, -1 before the first. Ascending rows decode each
        // row of tiles once; with tiles 256 high, rows 300 and 500 share the band from 256.
        std::int64_t bandTop = -1;
        for (const int y : rows) {
            const std::int64_t top = std::int64_t(y) / tileHeight * tileHeight;
            if (top != bandTop) {
                for (std::uint32_t x = 0; x < std::uint32_t(facts_.columns); x += tileWidth) {
                    if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, std::uint32_t(top), 0, 0), tile.data(), tileBytes) < 0)
                        throw Failed("could not be read");
                    // The last tile may reach past the right edge: with 600 columns and tiles 256
                    // wide, the tile at x = 512 gives only 88 samples a row. Copying all 256 would
                    // run into the next row of the band.
                    const std::size_t across = std::min<std::size_t>(tileWidth, std::size_t(facts_.columns) - x);
                    for (std::uint32_t r = 0; r < tileHeight; ++r)
                        std::memcpy(&band[r * rowBytes + x * sampleBytes], &tile[r * tileWidth * sampleBytes], across * sampleBytes);
                }
                bandTop = top;
            }
            Convert(&band[std::size_t(y - top) * rowBytes], samples.data());
            take(y, samples);
        }
    }

private:
    Error Refused(const std::string& why) const { return Error("TIFF file " + file_.path() + " " + why); }

    // libtiff's own reason when it gave one.
    Error Failed(const std::string& why) const
    {
        return Refused(why + (tiff_.complaint().empty() ? "" : ": " + tiff_.complaint()));
    }

    // Keeps the tag's text for the header facts even if it is no number; noData_ is set only when
    // strtod could read something.
    void ReadNoData()
    {
        std::uint32_t count = 0;
        const char* text = nullptr;
        // An unknown tag to libtiff: it keeps it as a counted string.
        if (TIFFGetField(tiff_.get(), kGdalNoDataTag, &count, &text) != 1 || !text || count == 0)
            return;
        // The count bounds the search for a terminator, so text stored without one is not read
        // past its end.
        const std::string value(text, strnlen(text, count));
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        if (end != value.c_str())
            noData_ = v;
        facts_.header.emplace_back("no-data value", value);
    }

    // Copies the bytes because the buffer is a plain byte array, with no promise that p is aligned
    // for T.
    template <class T>
    static T Load(const std::uint8_t* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    // Reads facts_.columns samples from bytes and writes as many doubles to out, so both must hold
    // a full row. Integers up to 32 bits fit a double exactly, which makes the equality test with
    // the no-data value exact.
    void Convert(const std::uint8_t* bytes, double* out) const
    {
        const int n = facts_.columns;
        const double noData = noData_.value_or(kNoData); // NaN never equals a sample
        switch (kind_) {
        case Kind::U8:
            for (int x = 0; x < n; ++x)
                out[x] = bytes[x] == noData ? kNoData : double(bytes[x]);
            break;
        case Kind::U16:
            for (int x = 0; x < n; ++x) {
                const double v = Load<std::uint16_t>(bytes + 2 * x);
                out[x] = v == noData ? kNoData : v;
            }
            break;
        case Kind::I16:
            for (int x = 0; x < n; ++x) {
                const double v = Load<std::int16_t>(bytes + 2 * x);
                out[x] = v == noData ? kNoData : v;
            }
            break;
        case Kind::I32:
            for (int x = 0; x < n; ++x) {
                const double v = Load<std::int32_t>(bytes + 4 * x);
                out[x] = v == noData ? kNoData : v;
            }
            break;
        case Kind::F32: {
            // Compared as the file stores it: a no-data text of more digits still names that float.
            const float noDataFloat = float(noData);
            for (int x = 0; x < n; ++x) {
                const float v = Load<float>(bytes + 4 * x);
                out[x] = !std::isfinite(v) || v == noDataFloat ? kNoData : double(v);
            }
            break;
        }
        }
    }

    // The order of these three matters: file_ refers to what kept_ owns and tiff_ reads through
    // it, and destruction in reverse closes the TIFF while the file still exists.
    std::shared_ptr<BinaryFile> kept_;
    BinaryFile& file_;
    TiffClient tiff_;
    Kind kind_ = Kind::U8;
    std::optional<double> noData_;
};

} // namespace

std::unique_ptr<GridReader> OpenTiffFile(const std::string& path)
{
    return OpenTiffFile(std::make_shared<BinaryFile>(path));
}

std::unique_ptr<GridReader> OpenTiffFile(std::shared_ptr<BinaryFile> file)
{
    return std::make_unique<TiffGrid>(std::move(file));
}

} // namespace velmora
