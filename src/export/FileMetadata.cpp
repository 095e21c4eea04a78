#include "FileMetadata.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace velmora {

namespace {

constexpr char kAclAttribute[] = "system.posix_acl_access";

// Permission to set an attribute is what "where it may" means; anything else is a failure.
bool NotPermitted(int error)
{
    return error == EPERM || error == EACCES || error == ENOTSUP;
}

// The bytes a list or get call fills, asked for its size first and asked again while it grows.
template <typename Call>
int ReadSized(std::string& bytes, Call&& call)
{
    while (true) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return errno;
        bytes.resize(std::size_t(size));
        const ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(std::size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

int CopyExtendedAttributes(const std::string& from, int to)
{
    std::string names;
    if (const int error = ReadSized(names, [&](char* b, std::size_t n) { return ::listxattr(from.c_str(), b, n); }))
        return error == ENOTSUP ? 0 : error;
    bool hadAcl = false;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        std::string value;
        const int error =
            ReadSized(value, [&](char* b, std::size_t n) { return ::getxattr(from.c_str(), name.c_str(), b, n); });
        if (error == ENODATA) // removed since it was listed
            continue;
        if (error)
            return error;
        hadAcl = hadAcl || name == kAclAttribute;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && !NotPermitted(errno))
            return errno;
    }
    // A folder's default ACL gave the new file entries the old one did not have.
    if (!hadAcl && ::fremovexattr(to, kAclAttribute) != 0 && errno != ENODATA && !NotPermitted(errno))
        return errno;
    return 0;
}

} // namespace

int CopyMetadata(const std::string& from, const struct stat& st, int to)
{
    // The owner first: changing it clears the set-user-ID and set-group-ID bits and file
    // capabilities, which the attributes and the mode then bring back.
    if (::fchown(to, st.st_uid, st.st_gid) != 0) {
        if (errno != EPERM)
            return errno;
        if (::fchown(to, uid_t(-1), st.st_gid) != 0 && errno != EPERM)
            return errno;
    }
    if (const int error = CopyExtendedAttributes(from, to))
        return error;
    // Last, so the group bits (an ACL's mask) and every other bit come out exactly as they were.
    return ::fchmod(to, st.st_mode & 07777) == 0 ? 0 : errno;
}

} // namespace velmora
