#pragma once

#include <sys/stat.h>

#include <string>

namespace velmora {

// Where the bytes of an output named by a path go.
struct OutputTarget {
    enum class Kind {
        Descriptor, // one of the process's own open descriptors: written to it as it is open
        InPlace,    // a device, named pipe or socket: opened and written, never replaced
        Replace,    // an existing regular file: replaced whole
        Create,     // nothing there yet: created whole
    };
    Kind kind = Kind::Create;
    int fd = -1;        // Descriptor
    std::string file;   // InPlace, Replace, Create: the path with every symbolic link followed
    struct stat existing {}; // Replace
};

// Follows the path's symbolic links one by one, so that a link stays a link and the file it names
// is written (a dangling link creates that file). A path through /proc/self/fd or /dev/fd
// (/dev/stdout and /dev/stderr lead there) names that descriptor; any other path to a file that
// one of the process's descriptors has open for writing names that descriptor too. Throws
// Error("Cannot write file <path>: <reason>") for a loop of links, a folder, a descriptor that is
// not open for writing, or a path that cannot be looked at.
OutputTarget ResolveOutput(const std::string& path);

} // namespace velmora
