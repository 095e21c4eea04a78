// Preloaded into the renderer by tests: every read of the file VELMORA_FAIL_READS that reaches
// byte VELMORA_FAIL_READS_FROM (0 when unset) or beyond fails with EIO, as a failing disk's
// would. Other files, and other calls, go to the C library untouched.
#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Fails(int fd, off_t offset, std::size_t n)
{
    const char* target = std::getenv("VELMORA_FAIL_READS");
    if (target == nullptr || n == 0)
        return false;
    const char* from = std::getenv("VELMORA_FAIL_READS_FROM");
    const long long first = from ? std::atoll(from) : 0;
    if (offset + off_t(n) <= first)
        return false;
    char link[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(self.c_str(), link, sizeof link - 1);
    if (length < 0)
        return false;
    link[length] = '\0';
    char wanted[PATH_MAX];
    return ::realpath(target, wanted) != nullptr && std::strcmp(link, wanted) == 0;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::size_t Total(const iovec* iov, int count)
{
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += iov[i].iov_len;
    return total;
}

} // namespace

extern "C" {

ssize_t pread(int fd, void* buf, std::size_t n, off_t offset)
{
    if (Fails(fd, offset, n)) {
        errno = EIO;
        return -1;
    }
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return next(fd, buf, n, offset);
}

ssize_t pread64(int fd, void* buf, std::size_t n, off_t offset)
{
    return pread(fd, buf, n, offset);
}

ssize_t preadv2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    if (Fails(fd, offset, Total(iov, count))) {
        errno = EIO;
        return -1;
    }
    static const auto next = Next<ssize_t (*)(int, const iovec*, int, off_t, int)>("preadv2");
    return next(fd, iov, count, offset, flags);
}

ssize_t preadv64v2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    return preadv2(fd, iov, count, offset, flags);
}

} // extern "C"
