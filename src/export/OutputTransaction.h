#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// All the outputs of one run, written as one: either every output is written, or none of the
// files is changed and no temporary file stays. Commit() writes each file to a temporary file
// beside it and syncs it, then writes the streams (one of the process's own descriptors, a device,
// a named pipe) in the order they were added, and only then renames the files into place.
//
// Renaming is the one step that cannot be undone: should a rename fail after another succeeded,
// the files renamed before it are the new ones, the rest are untouched, no temporary file stays,
// and the error names the file whose rename failed.
class OutputTransaction {
public:
    // Test seams: a call made when everything is written and synced and nothing is renamed yet,
    // and named temporary files in place of unnamed ones, as on a filesystem without them.
    struct Options {
        std::function<void()> beforeRename = {};
        bool unnamedTemporaries = true;
    };

    OutputTransaction();
    explicit OutputTransaction(Options options);

    // The bytes for the file `path` names (see ResolveOutput for what that is).
    void Add(std::string path, std::string bytes);
    // The bytes for the open descriptor `fd`; a failure reads "Cannot write <what>: <reason>".
    void AddDescriptor(int fd, std::string what, std::string bytes);

    // Writes everything. Throws Error("Cannot write file <path>: <reason>") naming the first
    // output that failed; then no file has been replaced (but see the renaming above), though a
    // stream written before the failure keeps what it received.
    void Commit();

private:
    struct Output {
        std::string path; // empty for a descriptor added as one
        int fd = -1;
        std::string what;
        std::string bytes;
    };
    Options options_;
    std::vector<Output> outputs_;
};

} // namespace velmora
