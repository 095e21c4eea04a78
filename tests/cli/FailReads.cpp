// Preloaded into the renderer by tests: every read of the file VELMORA_FAIL_READS that reaches
// byte VELMORA_FAIL_READS_FROM (0 when unset) or beyond fails with EIO, as a failing disk's
// would. Other files, and other calls, go to the C library untouched.
#include "support/ReadSeam.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velmora::test {

bool ReadSeam(int fd, off_t offset, std::size_t n)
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

} // namespace velmora::test
