#include "FileOutput.h"

#include "PngEncoding.h"
#include "codecmodule/CodecModule.h"
#include "model/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace velmora {

namespace {

// The formats qtbase's own handlers write; anything else comes from a plugin.
constexpr std::array<const char*, 7> kBuiltInFormats{"bmp", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};

Error CannotWrite(const std::string& path, const std::string& reason)
{
    return Error("Cannot write file " + path + ": " + reason);
}

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor on every path out; Close() reports what close itself says.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // 0, or the errno of a failed close (EINTR counts as closed on Linux).
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

// A new file beside `target`, named after it with a random ending and created as any new file
// would be (0666 less the umask); -1 with errno set when none can be made.
int CreateBeside(const std::string& target, std::string& name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Through a new file in the target's folder, renamed over the target once complete and on
// disk: a crash or a full disk leaves either the old file or the new one, never a mix. A
// symbolic link is followed, so the file it names is replaced and the link stays.
void WriteReplacing(std::string_view bytes, const std::string& path)
{
    std::string target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path named = std::filesystem::weakly_canonical(path, error);
        if (!error) // a loop of links is left for the rename to report
            target = named.string();
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw CannotWrite(path, SystemReason(EISDIR));

    std::string temporary;
    Descriptor fd(CreateBeside(target, temporary));
    if (fd.get() < 0)
        throw CannotWrite(path, SystemReason(errno));
    // Whatever fails from here takes the new file away again.
    const auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        throw CannotWrite(path, SystemReason(error));
    };
    if (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
        fail(errno);
    if (const int error = WriteAll(fd.get(), bytes))
        fail(error);
    if (::fdatasync(fd.get()) != 0)
        fail(errno);
    if (const int error = fd.Close())
        fail(error);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail(errno);
}

// Writes to a device or named pipe in place; returns false when the path turned out to be a
// regular file after all (it was swapped since it was looked at), which is then left alone.
bool WriteInPlace(std::string_view bytes, const std::string& path)
{
    // Without O_NONBLOCK opening a pipe waits for a reader; with it, no reader is ENXIO.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        throw CannotWrite(path, error == ENXIO ? "no process is reading from it" : SystemReason(error));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        throw CannotWrite(path, SystemReason(errno));
    if (S_ISREG(opened.st_mode))
        return false;
    // A reader is there: from now on wait for it like any writer of a pipe.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        throw CannotWrite(path, SystemReason(errno));
    if (const int error = WriteAll(fd.get(), bytes))
        throw CannotWrite(path, SystemReason(error));
    if (const int error = fd.Close())
        throw CannotWrite(path, SystemReason(error));
    return true;
}

void WriteBytes(std::string_view bytes, const std::string& path)
{
    // A device or pipe cannot be replaced by renaming a file over it (and must not be: as
    // root that would swap /dev/null for a plain file).
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && WriteInPlace(bytes, path))
        return;
    WriteReplacing(bytes, path);
}

std::string SuffixOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // ".png" alone is a hidden file's name, not a suffix.
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return suffix;
}

} // namespace

bool IsBuiltInImageFormat(const std::string& format)
{
    return std::find(kBuiltInFormats.begin(), kBuiltInFormats.end(), format) != kBuiltInFormats.end();
}

std::string ImageFormatOf(const std::string& path)
{
    const std::string suffix = SuffixOf(path);
    if (suffix.empty())
        return "png";
    if (IsBuiltInImageFormat(suffix))
        return suffix;
    // Only a suffix Qt does not know by itself makes it load its image plugins to ask them.
    const std::vector<std::string> supported = QtWritableImageFormats();
    if (std::find(supported.begin(), supported.end(), suffix) != supported.end())
        return suffix;
    std::string names;
    for (const std::string& name : supported)
        names += (names.empty() ? "" : ", ") + name;
    throw Error("no image writer for the suffix '." + suffix + "' of " + path + " (supported: " + names + ")");
}

void WriteImageFile(const Image& image, const std::string& path)
{
    const std::string format = ImageFormatOf(path);
    // Encoded in memory first: the file is then written and checked like any other bytes.
    std::string bytes;
    try {
        bytes = format == "png" ? EncodePng(image) : QtEncodeImage(image, format);
    } catch (const Error& e) {
        throw CannotWrite(path, e.what());
    }
    WriteBytes(bytes, path);
}

void WriteTextFile(const std::string& text, const std::string& path)
{
    WriteBytes(text, path);
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

} // namespace velmora
