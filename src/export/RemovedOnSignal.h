#pragma once

#include <string>

namespace velmora {

// A file name that SIGINT, SIGTERM or SIGHUP removes before the signal ends the process, for as
// long as this object lives: a named temporary file is then not left behind by Ctrl-C, kill or a
// closed terminal. A signal the process ignores or handles itself is left as it is. Removing the
// file on the ordinary paths stays its owner's job.
class RemovedOnSignal {
public:
    // Throws Error("too many files are being written at once") when the table a handler reads is full.
    explicit RemovedOnSignal(std::string path);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    std::string path_;
    int slot_;
};

} // namespace velmora
