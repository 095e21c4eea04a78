#include "BinaryFile.h"

#include "model/Error.h"

#include <filesystem>
#include <system_error>

namespace velmora {

BinaryFile::BinaryFile(const std::string& path) : path_(path)
{
    // A directory or a device would "open" as a stream and then read as nothing or forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error("Cannot open file " + path);
    stream_.open(path, std::ios::in | std::ios::binary);
    if (!stream_)
        throw Error("Cannot open file " + path);
    stream_.seekg(0, std::ios::end);
    const std::streamoff end = stream_.tellg();
    if (!stream_ || end < 0)
        throw Error("Cannot open file " + path);
    size_ = std::uint64_t(end);
}

std::size_t BinaryFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n)
{
    if (offset >= size_ || n == 0)
        return 0;
    stream_.clear();
    stream_.seekg(std::streamoff(offset));
    stream_.read(static_cast<char*>(dest), std::streamsize(n));
    const std::size_t got = std::size_t(stream_.gcount());
    stream_.clear();
    return got;
}

} // namespace velmora
