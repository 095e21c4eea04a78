#pragma once

// libtiff reading through our BinaryFile (which refuses directories, devices and pipes), with
// what libtiff complains of kept for the Error that follows instead of going to the terminal.

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>

namespace velmora {

class BinaryFile;

// No single allocation of libtiff's or ours beyond this: a forged header cannot ask for gigabytes.
constexpr tmsize_t kLargestTiffBuffer = tmsize_t(256) << 20;

class TiffClient {
public:
    // Opens the TIFF in `file`, which must outlive this; get() is null when libtiff refuses it.
    explicit TiffClient(BinaryFile& file);
    ~TiffClient();
    TiffClient(const TiffClient&) = delete; // libtiff holds the address of handle_
    TiffClient& operator=(const TiffClient&) = delete;

    TIFF* get() const { return tif_.get(); }
    // libtiff's first complaint, empty when it gave none.
    const std::string& complaint() const { return complaint_; }

    struct Handle {
        BinaryFile* file;
        std::uint64_t pos = 0;
    };

private:
    struct Closer {
        void operator()(TIFF* tif) const { TIFFClose(tif); }
    };

    Handle handle_;
    std::string complaint_;
    std::unique_ptr<TIFF, Closer> tif_;
};

} // namespace velmora
