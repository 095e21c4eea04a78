#include "ReplacementFile.h"

#include "FileMetadata.h"
#include "FileOutput.h"
#include "WriteFailure.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace velmora {

namespace {

// The folder a file lies in, as a path open() takes.
std::string FolderOf(const std::string& file)
{
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? "." : folder.string();
}

// A name beside `file` that is free now: the file's own name with a random ending.
std::string NameBeside(const std::string& file)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = file + ".";
    for (int i = 0; i < 6; ++i)
        name += kLetters[pick(random)];
    return name;
}

// The errors with which a filesystem or kernel says it has no unnamed temporary files.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A file being replaced is readable by its owner alone until it has the old one's mode; a new
// file is made as any program makes one (0666 less the umask, or the folder's default ACL).
mode_t CreationMode(bool replacing)
{
    return replacing ? 0600 : 0666;
}

constexpr int kAttempts = 100;

} // namespace

ReplacementFile::ReplacementFile(std::string shown, std::string file, std::optional<struct stat> existing,
                                 bool unnamed)
    : shown_(std::move(shown)), file_(std::move(file)), existing_(existing)
{
    const mode_t mode = CreationMode(existing_.has_value());
    if (unnamed) {
        fd_ = Descriptor(::open(FolderOf(file_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd_.get() >= 0)
            return;
        if (!NoUnnamedFiles(errno))
            throw CannotWrite(shown_, errno);
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = NameBeside(file_);
        auto guard = Guard(name);
        fd_ = Descriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (fd_.get() >= 0) {
            temporary_ = std::move(name);
            onSignal_ = std::move(guard);
            return;
        }
        if (errno != EEXIST)
            throw CannotWrite(shown_, errno);
    }
    throw CannotWrite(shown_, EEXIST);
}

std::unique_ptr<RemovedOnSignal> ReplacementFile::Guard(const std::string& name) const
{
    try {
        return std::make_unique<RemovedOnSignal>(name);
    } catch (const Error& e) {
        throw CannotWrite(shown_, e.what());
    }
}

ReplacementFile::~ReplacementFile()
{
    if (!published_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void ReplacementFile::Fill(std::string_view bytes)
{
    if (const int error = WriteAll(fd_.get(), bytes))
        throw CannotWrite(shown_, error);
    if (existing_)
        if (const int error = CopyMetadata(file_, *existing_, fd_.get()))
            throw CannotWrite(shown_, error);
    if (::fdatasync(fd_.get()) != 0)
        throw CannotWrite(shown_, errno);
}

void ReplacementFile::Name()
{
    if (temporary_.empty()) {
        // Linking through /proc needs no privilege, unlike linking the descriptor itself.
        const std::string source = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; temporary_.empty(); ++attempt) {
            std::string name = NameBeside(file_);
            auto guard = Guard(name);
            if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = std::move(name);
                onSignal_ = std::move(guard);
            } else if (errno != EEXIST || attempt + 1 == kAttempts) {
                throw CannotWrite(shown_, errno);
            }
        }
    }
    if (const int error = fd_.Close())
        throw CannotWrite(shown_, error);
}

void ReplacementFile::Publish()
{
    if (::rename(temporary_.c_str(), file_.c_str()) != 0)
        throw CannotWrite(shown_, errno);
    published_ = true;
    onSignal_.reset();
}

} // namespace velmora
