#pragma once

// The read seam of a test program: every pread and preadv2 the program makes (the readers read
// files through nothing else) asks ReadSeam(fd, offset, n) first; true fails that read with EIO,
// as a failing disk's would, false lets it go on to the C library. Include this in exactly one
// source file of the program, or of a module preloaded into one, and define ReadSeam there.

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace velmora::test {

bool ReadSeam(int fd, off_t offset, std::size_t n);

namespace seam {

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

inline std::size_t Total(const iovec* iov, int count)
{
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += iov[i].iov_len;
    return total;
}

} // namespace seam
} // namespace velmora::test

extern "C" {

ssize_t pread(int fd, void* buf, std::size_t n, off_t offset)
{
    if (velmora::test::ReadSeam(fd, offset, n)) {
        errno = EIO;
        return -1;
    }
    static const auto next = velmora::test::seam::Next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return next(fd, buf, n, offset);
}

ssize_t pread64(int fd, void* buf, std::size_t n, off_t offset)
{
    return pread(fd, buf, n, offset);
}

ssize_t preadv2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    if (velmora::test::ReadSeam(fd, offset, velmora::test::seam::Total(iov, count))) {
        errno = EIO;
        return -1;
    }
    static const auto next =
        velmora::test::seam::Next<ssize_t (*)(int, const iovec*, int, off_t, int)>("preadv2");
    return next(fd, iov, count, offset, flags);
}

ssize_t preadv64v2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    return preadv2(fd, iov, count, offset, flags);
}

} // extern "C"
