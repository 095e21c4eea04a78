#include "PngRows.h"

#include "model/Error.h"

#include <spng.h>

#include <vector>

namespace velmora {

namespace {

// Where each of the seven Adam7 passes starts and how far it steps, across and down.
constexpr int kPassFirstColumn[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kPassColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};

constexpr std::size_t kSignatureAndHeader = 24; // signature, IHDR's length and type, width, height

std::uint32_t U32BigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

int ReadStream(spng_ctx*, void* user, void* dest, std::size_t length)
{
    return static_cast<CriticalChunks*>(user)->Read(static_cast<std::uint8_t*>(dest), length) ? 0 : SPNG_IO_EOF;
}

int ChannelsOf(PngColourType type)
{
    switch (type) {
    case PngColourType::Rgb:
        return 3;
    case PngColourType::GreyAlpha:
        return 2;
    case PngColourType::Rgba:
        return 4;
    default:
        return 1;
    }
}

} // namespace

PngRowDecoder::PngRowDecoder(BinaryFile& file, PngChecksums checksums)
    : file_(file), stream_(file),
      ctx_(spng_ctx_new(checksums == PngChecksums::Ignore ? SPNG_CTX_IGNORE_ADLER32 : 0), spng_ctx_free)
{
    // The sides come first, before the decoder reads anything: a side that does not fit is
    // refused as too large, whatever else the file holds.
    std::uint8_t head[kSignatureAndHeader];
    if (file.ReadAt(0, head, sizeof head) == sizeof head && std::string_view(reinterpret_cast<char*>(head + 12), 4) == "IHDR") {
        const std::uint32_t width = U32BigEndian(head + 16), height = U32BigEndian(head + 20);
        if (width > kMaxPngSide || height > kMaxPngSide)
            throw Error("PNG image " + file.path() + " is too large (" + std::to_string(width) + " x "
                        + std::to_string(height) + ")");
    }
    if (!ctx_)
        throw std::bad_alloc();
    spng_ctx* ctx = ctx_.get();
    Check(spng_set_crc_action(ctx, checksums == PngChecksums::Ignore ? SPNG_CRC_USE : SPNG_CRC_ERROR, SPNG_CRC_DISCARD));
    Check(spng_set_image_limits(ctx, kMaxPngSide, kMaxPngSide));
    // Only critical chunks reach the decoder, and it keeps none but the palette: no chunk of
    // the file may make it allocate more than this.
    Check(spng_set_chunk_limits(ctx, 1 << 20, 1 << 20));
    Check(spng_set_png_stream(ctx, ReadStream, &stream_));

    spng_ihdr ihdr{};
    Check(spng_get_ihdr(ctx, &ihdr));
    // Reads the chunks up to the image data and sets the decoder up for one scanline at a time,
    // as the file stores it (16-bit samples stay big-endian).
    Check(spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE));
    header_.width = int(ihdr.width);
    header_.height = int(ihdr.height);
    header_.bitDepth = ihdr.bit_depth;
    header_.colourType = PngColourType(ihdr.color_type);
    header_.interlaced = ihdr.interlace_method != 0;
    if (header_.colourType == PngColourType::Palette) {
        spng_plte plte{};
        Check(spng_get_plte(ctx, &plte));
        for (std::uint32_t i = 0; i < plte.n_entries && i < palette_.size(); ++i) {
            const spng_plte_entry& e = plte.entries[i];
            palette_[i] = std::uint32_t(e.blue) | std::uint32_t(e.green) << 8 | std::uint32_t(e.red) << 16;
        }
    }
}

PngRowDecoder::~PngRowDecoder() = default;

void PngRowDecoder::Refuse(int spngError)
{
    // The decoder's own reason, but for a file that ends early, which it calls "end of stream".
    const std::string reason = spngError == SPNG_IO_EOF ? "the file ends early" : spng_strerror(spngError);
    throw Error("PNG image " + file_.path() + " is not valid: " + reason);
}

void PngRowDecoder::Check(int spngError)
{
    if (spngError == SPNG_EMEM)
        throw std::bad_alloc();
    if (spngError != 0)
        Refuse(spngError);
}

void PngRowDecoder::ForEachScanline(const std::function<void(const PngScanline&)>& sink)
{
    const std::size_t rowBits = std::size_t(header_.width) * std::size_t(ChannelsOf(header_.colourType)) * std::size_t(header_.bitDepth);
    std::vector<std::uint8_t> row((rowBits + 7) / 8);
    spng_ctx* ctx = ctx_.get();
    for (;;) {
        file_.CheckCancelled(); // a read may bring many rows: called off between them too
        spng_row_info info{};
        Check(spng_get_row_info(ctx, &info));
        const int result = spng_decode_scanline(ctx, row.data(), row.size());
        if (result != 0 && result != SPNG_EOI)
            Check(result);
        const int pass = header_.interlaced ? info.pass : 6; // a plain picture is one full-width pass
        const int first = kPassFirstColumn[pass], step = kPassColumnStep[pass];
        sink(PngScanline{int(info.row_num), first, step, (header_.width - first + step - 1) / step, row.data()});
        if (result == SPNG_EOI)
            break;
    }
    // The rest of the file up to its end chunk, so that a file cut after its image data, or one
    // with a bad checksum there, is refused like any other.
    Check(spng_decode_chunks(ctx));
}

} // namespace velmora
