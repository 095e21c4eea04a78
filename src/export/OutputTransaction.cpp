#include "OutputTransaction.h"

#include "Descriptor.h"
#include "FileOutput.h"
#include "OutputTarget.h"
#include "ReplacementFile.h"
#include "WriteFailure.h"

#include <fcntl.h>

#include <cstring>
#include <memory>
#include <optional>

namespace velmora {

namespace {

// A stream to be written once every file is ready: a descriptor of the process's own, or a
// device or pipe opened for this run.
struct Stream {
    int fd;
    Descriptor opened; // closed after writing when this run opened it
    std::string failure; // "Cannot write ...: " without the reason
    const std::string* bytes;
};

// Opens a device or named pipe without waiting: a pipe nobody reads is refused (ENXIO), not
// waited for. Empty when it turned out to be a regular file after all (swapped since it was looked
// at), which is then replaced like one.
std::optional<Descriptor> OpenInPlace(const std::string& file, const std::string& shown, struct stat& st)
{
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        throw CannotWrite(shown, error == ENXIO ? "no process is reading from it" : std::strerror(error));
    }
    if (::fstat(fd.get(), &st) != 0)
        throw CannotWrite(shown, errno);
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    // A reader is there: from now on wait for it like any writer of a pipe.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        throw CannotWrite(shown, errno);
    return fd;
}

} // namespace

OutputTransaction::OutputTransaction() = default;

OutputTransaction::OutputTransaction(Options options) : options_(std::move(options)) {}

void OutputTransaction::Add(std::string path, std::string bytes)
{
    outputs_.push_back({std::move(path), -1, {}, std::move(bytes)});
}

void OutputTransaction::AddDescriptor(int fd, std::string what, std::string bytes)
{
    outputs_.push_back({{}, fd, std::move(what), std::move(bytes)});
}

void OutputTransaction::Commit()
{
    // Every path is looked at before this run opens anything, so none can name a descriptor the
    // run opened itself.
    std::vector<OutputTarget> targets;
    for (const Output& out : outputs_)
        if (!out.path.empty())
            targets.push_back(ResolveOutput(out.path));

    std::vector<std::unique_ptr<ReplacementFile>> files;
    std::vector<Stream> streams;
    auto target = targets.begin();
    for (const Output& out : outputs_) {
        if (out.path.empty()) {
            streams.push_back({out.fd, Descriptor(), "Cannot write " + out.what + ": ", &out.bytes});
            continue;
        }
        const std::string failure = "Cannot write file " + out.path + ": ";
        OutputTarget& to = *target++;
        if (to.kind == OutputTarget::Kind::Descriptor) {
            streams.push_back({to.fd, Descriptor(), failure, &out.bytes});
            continue;
        }
        if (to.kind == OutputTarget::Kind::InPlace) {
            if (std::optional<Descriptor> fd = OpenInPlace(to.file, out.path, to.existing)) {
                const int number = fd->get();
                streams.push_back({number, std::move(*fd), failure, &out.bytes});
                continue;
            }
            to.kind = OutputTarget::Kind::Replace;
        }
        std::optional<struct stat> existing;
        if (to.kind == OutputTarget::Kind::Replace)
            existing = to.existing;
        files.push_back(std::make_unique<ReplacementFile>(out.path, to.file, existing, options_.unnamedTemporaries));
        files.back()->Fill(out.bytes);
    }
    for (Stream& stream : streams) {
        if (const int error = WriteAll(stream.fd, *stream.bytes))
            throw Error(stream.failure + std::strerror(error));
        if (stream.opened.get() >= 0)
            if (const int error = stream.opened.Close())
                throw Error(stream.failure + std::strerror(error));
    }
    if (options_.beforeRename)
        options_.beforeRename();
    for (const auto& file : files)
        file->Name();
    for (const auto& file : files)
        file->Publish();
}

} // namespace velmora
