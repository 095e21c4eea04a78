#pragma once

#include "BinaryFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// A PNG file as the decoder is shown it: the signature and every critical chunk (IHDR, PLTE,
// IDAT, IEND, and any unknown one, which the decoder refuses), with every ancillary chunk left
// out. Alpha, colour spaces and text play no part in a level, and the decoder would refuse a
// file for a flaw in one of them that the file's picture does not share; left out, they cost
// neither memory nor time, however many there are. Reads go through one buffer of the file.
class CriticalChunks {
public:
    explicit CriticalChunks(BinaryFile& file);

    // Fills n bytes of the stream; false when the file ends first.
    bool Read(std::uint8_t* dest, std::size_t n);

private:
    // Moves past the ancillary chunks that start at the current position to the next critical
    // chunk (or what the file holds where a chunk header should be).
    void SkipAncillaryChunks();
    // Copies n bytes of the file from the current position; false when the file ends first.
    bool Copy(std::uint8_t* dest, std::size_t n);

    BinaryFile& file_;
    std::uint64_t at_ = 0;       // the next file byte handed out
    // The end of the part being handed out: at first the signature and the header chunk as the
    // file has them, for the decoder to check.
    std::uint64_t chunkEnd_ = 33;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferStart_ = 0; // the file offset of buffer_[0]
    std::size_t bufferFill_ = 0;
};

} // namespace velmora
