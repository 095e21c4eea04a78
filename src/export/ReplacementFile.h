#pragma once

#include "Descriptor.h"
#include "RemovedOnSignal.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The new contents of one file, written beside it and put in its place in steps, so that several
// files can be made ready before any of them is replaced. The temporary file has no name at all
// (O_TMPFILE) until Name() links it under one next to the target; where the filesystem cannot do
// that it is named from the start, and a SIGINT, SIGTERM or SIGHUP removes it. Until Publish() the
// target is untouched, and the destructor takes any named temporary away again. Each step throws
// Error("Cannot write file <shown>: <reason>").
class ReplacementFile {
public:
    // `file` is the file to write, its symbolic links followed; `existing` describes it when it is
    // there to be replaced, whose owner, attributes and mode the new file then takes.
    ReplacementFile(std::string shown, std::string file, std::optional<struct stat> existing, bool unnamed = true);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writes all the bytes, gives the file the old one's metadata and syncs it to disk.
    void Fill(std::string_view bytes);
    // Gives an unnamed file its temporary name beside the target, and closes it.
    void Name();
    // Renames it over the target.
    void Publish();

private:
    // `name` held for removal on a signal, before the file of that name exists.
    std::unique_ptr<RemovedOnSignal> Guard(const std::string& name) const;

    std::string shown_;
    std::string file_;
    std::optional<struct stat> existing_;
    Descriptor fd_;
    std::string temporary_; // empty while the file has no name
    std::unique_ptr<RemovedOnSignal> onSignal_;
    bool published_ = false;
};

} // namespace velmora
