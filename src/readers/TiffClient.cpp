/*
 * Lets libtiff read from a BinaryFile through callbacks instead of opening the path itself. The
 * callbacks share a Handle holding the file and the current position, which seeks set and reads
 * advance. Errors go to the client's complaint string and warnings are dropped.
 */
#include "TiffClient.h"

#include "BinaryFile.h"

#include <cstdarg>
#include <cstdio>

namespace velmora {

namespace {

// Only the first error is kept, as later ones often just follow from it; text beyond 511
// characters is cut.
int KeepError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* complaint = static_cast<std::string*>(user);
    if (complaint->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        *complaint = text;
    }
    return 1; // handled: nothing more is said
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size)
{
    auto* handle = static_cast<TiffClient::Handle*>(h);
    const std::size_t got = handle->file->ReadAt(handle->pos, buffer, std::size_t(size));
    handle->pos += got;
    return tmsize_t(got);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return -1;
}

// SEEK_SET counts from 0. The sum is unsigned, so a negative offset cast to toff_t wraps round to
// the right place.
toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    auto* handle = static_cast<TiffClient::Handle*>(h);
    const std::uint64_t base = whence == SEEK_CUR ? handle->pos : whence == SEEK_END ? handle->file->size() : 0;
    handle->pos = base + offset;
    return handle->pos;
}

// The BinaryFile belongs to the caller, so closing the TIFF leaves it open.
int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<TiffClient::Handle*>(h)->file->size();
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

} // namespace

// The options are needed only during the open call and are freed on return. "m" turns memory
// mapping off.
TiffClient::TiffClient(BinaryFile& file) : handle_{&file}
{
    const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &complaint_);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLargestTiffBuffer);
    tif_.reset(TIFFClientOpenExt(file.path().c_str(), "rm", &handle_, ReadProc, WriteProc, SeekProc, CloseProc,
                                 SizeProc, MapProc, UnmapProc, options.get()));
}

TiffClient::~TiffClient() = default;

} // namespace velmora
