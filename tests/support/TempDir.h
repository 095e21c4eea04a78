#pragma once

// The tests' one temporary folder: a fresh folder under the system's temporary directory, named
// velmora-<purpose>-XXXXXX by mkdtemp so that tests running side by side never share a name,
// and removed with everything in it when the object goes.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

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
    // bytes, ...) as the file `name` and returns its path.
    template <class Bytes = std::vector<std::uint8_t>>
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string target = file(name);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(std::data(bytes)), std::streamsize(std::size(bytes)));
        if (!out.flush())
            throw std::runtime_error("cannot write " + target);
        return target;
    }

private:
    std::filesystem::path path_;
};

} // namespace velmora::test
