#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

struct FieldProgress;

// How a file that cannot be opened is reported: "Cannot open file <path>: <reason>", or
// without the reason where the message is fixed as it is (Terragen files, bitmaps).
enum class OpenFailure { WithReason, WithoutReason };

// A regular file opened for reading bytes at given offsets; closed when it goes out of scope.
class BinaryFile {
public:
    // Throws Error "Cannot open file <path>[: <reason>]" when the path is not a regular file
    // that can be read.
    explicit BinaryFile(const std::string& path, OpenFailure failure = OpenFailure::WithReason);
    // The file open as descriptor fd, open once more (named path in messages): a file deleted or
    // renamed since is still the same file.
    BinaryFile(int fd, const std::string& path);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    const std::string& path() const noexcept { return path_; }
    std::uint64_t size() const noexcept { return size_; }
    int descriptor() const noexcept { return fd_; }

    // Reads up to n bytes starting at offset; returns how many were read (fewer only at the
    // end). A failed read throws Error "Cannot read file <path>: <reason>".
    std::size_t ReadAt(std::uint64_t offset, void* dest, std::size_t n);

    // Reads like ReadAt, but only what the page cache already holds, never waiting for the
    // disk: returns how many bytes that was (0 also where the system cannot tell).
    std::size_t ReadCachedAt(std::uint64_t offset, void* dest, std::size_t n) noexcept;

    // Tells the kernel that the file will be read from start to end: read ahead generously.
    void ReadsSequential() noexcept;

    // Whether the file's size or modification time differ from what they were at the open:
    // written to in place since.
    bool ChangedSinceOpen() const noexcept;

    // Tells the kernel not to read ahead of what is read: for files read a few scattered rows at a time.
    void ReadsScattered() noexcept;

    // Tells the kernel that length bytes from offset will be read soon, so a cold disk can
    // fetch several ranges together. Only a hint: nothing fails if it is ignored.
    void WillNeed(std::uint64_t offset, std::uint64_t length) noexcept;

    // A read that may be called off: once `cancel` is cancelled, every later ReadAt and
    // CheckCancelled throws FieldLoadCancelled, so whatever reads the file stops within a read
    // or a row. None (the default): never called off. The request must outlive its use here.
    void CancelWith(const FieldProgress* cancel) noexcept { cancel_ = cancel; }
    void CheckCancelled() const;

private:
    [[noreturn]] void CannotOpen(OpenFailure failure, const std::string& reason);
    // Size and time from the descriptor; closes it and throws unless a regular file.
    void CheckRegular(OpenFailure failure);

    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::int64_t mtimeNs_ = 0; // modification time at the open
    const FieldProgress* cancel_ = nullptr;
};

// Throws Error "<path> is empty" for a file of no bytes.
void RefuseEmpty(const BinaryFile& file);

} // namespace velmora
