/*
 * Serves reads at explicit offsets from one descriptor, without using its file position, which a
 * duplicated descriptor shares with its original. Both constructors end in CheckRegular, whose
 * size and modification time are the reference for later reads and for ChangedSinceOpen. Results
 * of the kernel hints are ignored.
 */
#include "BinaryFile.h"

#include "model/Error.h"
#include "model/HeightField.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace velmora {

namespace {

// Joins both parts into one comparable number: 5 s and 20 ns give 5000000020.
std::int64_t MtimeNs(const struct stat& st)
{
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

BinaryFile::BinaryFile(const std::string& path, OpenFailure failure) : path_(path)
{
    // Opened without blocking and checked through the descriptor, never through the path
    // first: a FIFO swapped in for the file would otherwise block the open until a writer came.
    do
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        CannotOpen(failure, std::strerror(errno));
    CheckRegular(failure);
}

// The duplicate belongs to this object, so the caller still has to close its own fd.
BinaryFile::BinaryFile(int fd, const std::string& path) : path_(path), fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0))
{
    if (fd_ < 0)
        CannotOpen(OpenFailure::WithReason, std::strerror(errno));
    CheckRegular(OpenFailure::WithReason);
}

void BinaryFile::CheckRegular(OpenFailure failure)
{
    struct stat st {};
    // A directory or a device would read as nothing or forever.
    const bool statted = ::fstat(fd_, &st) == 0;
    const std::string reason = !statted                 ? std::strerror(errno)
                               : S_ISDIR(st.st_mode)    ? std::strerror(EISDIR)
                               : !S_ISREG(st.st_mode)   ? "not a regular file"
                               : st.st_size < 0         ? "no size"
                                                        : "";
    // A constructor that throws runs no destructor, so the descriptor is closed here or it would
    // leak. The reason was copied before, as close may change errno.
    if (!reason.empty()) {
        ::close(fd_);
        CannotOpen(failure, reason);
    }
    size_ = std::uint64_t(st.st_size);
    mtimeNs_ = MtimeNs(st);
}

void BinaryFile::CannotOpen(OpenFailure failure, const std::string& reason)
{
    if (failure == OpenFailure::WithoutReason)
        throw Error("Cannot open file " + path_);
    throw Error("Cannot open file " + path_ + ": " + reason);
}

BinaryFile::~BinaryFile()
{
    ::close(fd_);
}

void BinaryFile::CheckCancelled() const
{
    if (cancel_)
        cancel_->Check();
}

std::size_t BinaryFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n)
{
    // Checked once a call, so a read under way is finished before a cancellation shows.
    CheckCancelled();
    auto* out = static_cast<unsigned char*>(dest);
    std::size_t got = 0;
    // pread may return less than asked, hence the loop. With size 100, offset 90 and n 20, the
    // first pass gets 10 bytes and the loop ends at the known size, returning 10.
    while (got < n && offset + got < size_) {
        const ssize_t r = ::pread(fd_, out + got, n - got, off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw Error("Cannot read file " + path_ + ": " + std::strerror(errno));
        if (r == 0) // the file became shorter since it was opened
            break;
        got += std::size_t(r);
    }
    return got;
}

// Makes one attempt and may return part of the range. Errors, including data not yet cached,
// become 0, so 0 does not mean the end of the file. Cancellation is not checked.
std::size_t BinaryFile::ReadCachedAt(std::uint64_t offset, void* dest, std::size_t n) noexcept
{
    if (offset >= size_ || n == 0)
        return 0;
    iovec io{dest, n};
    ssize_t r;
    do
        r = ::preadv2(fd_, &io, 1, off_t(offset), RWF_NOWAIT);
    while (r < 0 && errno == EINTR);
    return r > 0 ? std::size_t(r) : 0;
}

void BinaryFile::ReadsSequential() noexcept
{
    (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool BinaryFile::ChangedSinceOpen() const noexcept
{
    struct stat st {};
    // A failing fstat counts as changed.
    return ::fstat(fd_, &st) != 0 || std::uint64_t(st.st_size) != size_ || MtimeNs(st) != mtimeNs_;
}

void BinaryFile::ReadsScattered() noexcept
{
    (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
}

void BinaryFile::WillNeed(std::uint64_t offset, std::uint64_t length) noexcept
{
    // posix_fadvise takes a length of 0 as "to the end of the file", so an empty range must not
    // reach it.
    if (length > 0)
        (void)::posix_fadvise(fd_, off_t(offset), off_t(length), POSIX_FADV_WILLNEED);
}

void RefuseEmpty(const BinaryFile& file)
{
    if (file.size() == 0)
        throw Error(file.path() + " is empty");
}

} // namespace velmora
