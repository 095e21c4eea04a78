#pragma once

#include <sys/stat.h>

#include <string>

namespace velmora {

// Gives the open file `to` what the file at `from` (described by `st`) has besides its bytes: its
// owner and group where this process may set them, its extended attributes (the ACL among them,
// as system.posix_acl_access, so no ACL library is needed) where it may set them, and last its
// exact mode bits. 0, or the errno of the step that failed for another reason than permission.
int CopyMetadata(const std::string& from, const struct stat& st, int to);

} // namespace velmora
