/*
 * Decides how an output path is to be written, without opening or changing the output itself.
 * ResolveOutput walks the path link by link, and at each step checks for a name of one of the
 * process's own descriptors before it looks at the file. The file at the end of the walk is then
 * compared by device and inode with the descriptors open for writing. What remains is sorted by
 * file type, and the result is a snapshot the caller acts on later.
 */
#include "OutputTarget.h"

#include "WriteFailure.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora {

namespace {

// The kernel's own limit for the links of one path.
constexpr int kMostLinks = 40;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OpenForWriting(int fd)
{
    // F_GETFL fails on a number that is not open, so a closed descriptor counts as not writable.
    // The access mode is a value within the flags, not a single bit, hence the mask before
    // comparing.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

// The N of a path ".../N" whose folder is this process's (or this thread's) descriptor folder.
std::optional<int> OwnDescriptorNamed(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    int fd = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
    // The whole name must be a number: "1" passes, "1.png" does not.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size() || fd < 0)
        return std::nullopt;
    // Folders are compared by identity, not spelling, so /dev/fd/1 matches when /dev/fd leads to
    // /proc/self/fd. A bare "1" has no folder part and stays an ordinary file name.
    struct stat folder {};
    if (path.parent_path().empty() || ::stat(path.parent_path().c_str(), &folder) != 0)
        return std::nullopt;
    for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat st {};
        if (::stat(own, &st) == 0 && SameFile(st, folder))
            return fd;
    }
    return std::nullopt;
}

// The lowest descriptor of this process open for writing on the file `st` describes.
std::optional<int> DescriptorWritingTo(const struct stat& st)
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return std::nullopt;
    std::optional<int> found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        int fd = -1;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
        // Skips "." and "..", and the descriptor opendir itself holds, which is gone once the
        // folder is closed.
        if (ec != std::errc() || end != name.data() + name.size() || fd == ::dirfd(folder))
            continue;
        struct stat open {};
        if ((!found || fd < *found) && ::fstat(fd, &open) == 0 && SameFile(open, st) && OpenForWriting(fd))
            found = fd;
    }
    ::closedir(folder);
    return found;
}

std::filesystem::path LinkTarget(const std::filesystem::path& link, const std::string& shown)
{
    std::string target(256, '\0');
    while (true) {
        const ssize_t size = ::readlink(link.c_str(), target.data(), target.size());
        if (size < 0)
            throw CannotWrite(shown, errno);
        // readlink cuts a long target without an error, so only a result shorter than the buffer
        // is known to be complete. A result of exactly 256 bytes is asked for again with 512.
        if (std::size_t(size) < target.size()) {
            target.resize(std::size_t(size));
            break;
        }
        target.resize(target.size() * 2);
    }
    // A relative link is relative to the folder it lies in; an absolute one replaces the path.
    return link.parent_path() / target;
}

OutputTarget DescriptorTarget(int fd, const std::string& shown)
{
    if (!OpenForWriting(fd))
        throw CannotWrite(shown, EBADF);
    OutputTarget target;
    target.kind = OutputTarget::Kind::Descriptor;
    target.fd = fd;
    return target;
}

} // namespace

OutputTarget ResolveOutput(const std::string& path)
{
    std::filesystem::path current = path;
    struct stat st {};
    for (int links = 0;; ++links) {
        // Must come before lstat: /proc/self/fd/1 is itself a link, and for a pipe its text is no
        // real path to follow. /dev/stdout gets here after its own links are followed.
        if (const std::optional<int> fd = OwnDescriptorNamed(current))
            return DescriptorTarget(*fd, path);
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                throw CannotWrite(path, errno);
            // A missing parent folder gives ENOENT as well, so Create does not promise that the
            // folder exists.
            OutputTarget target;
            target.kind = OutputTarget::Kind::Create;
            target.file = current.string();
            return target;
        }
        if (!S_ISLNK(st.st_mode))
            break;
        // Forty links are followed; meeting a forty-first is reported as a loop.
        if (links == kMostLinks)
            throw CannotWrite(path, ELOOP);
        current = LinkTarget(current, path);
    }
    if (S_ISDIR(st.st_mode))
        throw CannotWrite(path, EISDIR);
    // Renaming a new file over this one would leave the open descriptor on the old inode, so the
    // bytes go through the descriptor instead.
    if (const std::optional<int> fd = DescriptorWritingTo(st))
        return DescriptorTarget(*fd, path);
    OutputTarget target;
    target.kind = S_ISREG(st.st_mode) ? OutputTarget::Kind::Replace : OutputTarget::Kind::InPlace;
    target.file = current.string();
    target.existing = st;
    return target;
}

} // namespace velmora
