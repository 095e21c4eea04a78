#pragma once

// The tests' one temporary folder: a fresh folder under the system's temporary directory, named
// velmora-<purpose>-XXXXXX by mkdtemp so that tests running side by side never share a name,
// and removed with everything in it when the object goes.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// Writes the bytes as the file at `path`, replacing it; throws when that fails.
inline void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// The whole file at `path` ("" when it cannot be read).
inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted: a failed write must leave no temporary file behind.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TempDir {
public:
    explicit TempDir(std::string_view purpose = "test")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("velmora-" + std::string(purpose) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes any contiguous bytes (std::string, std::vector<std::uint8_t>, a braced list of
    // bytes, a span, ...) as the file `name` and returns its path.
    template <class Bytes = std::vector<std::uint8_t>>
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string target = file(name);
        WriteFileBytes(target, std::string_view(reinterpret_cast<const char*>(std::data(bytes)), std::size(bytes)));
        return target;
    }

private:
    std::filesystem::path path_;
};

} // namespace velmora::test
