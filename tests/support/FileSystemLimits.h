#pragma once

// Ways to make writes fail part way, as on a full disk, for the tests of every output.

#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

namespace velmora::test {

// Files written by this process stop at `bytes`; undone when it goes. SIGXFSZ is ignored so that
// a write past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A 64 KiB filesystem at the new folder `at`, where this process may mount one (as root outside a
// restricted container); unmounted when it goes. A test skips with whyNot() where it is not.
class SmallFilesystem {
public:
    explicit SmallFilesystem(const std::filesystem::path& at) : at_(at)
    {
        std::filesystem::create_directory(at_);
        mounted_ = mount("velmora-test", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallFilesystem()
    {
        if (mounted_)
            umount(at_.c_str());
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    std::string whyNot() const { return std::strerror(error_); }
    const std::filesystem::path& path() const { return at_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

} // namespace velmora::test
