// A replaced file keeps what it had besides its bytes: owner, group, mode, ACL, extended attributes.
#include "export/FileOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace velmora;
using velmora::test::NamesIn;
using velmora::test::ReadFileBytes;
using velmora::test::TempDir;
using velmora::test::WriteFileBytes;

namespace {

constexpr char kAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";
constexpr std::uint32_t kNobody = 65534;

// An ACL as the kernel stores it in its attribute: version 2, then (tag, permissions, id) entries
// in the order of their tags. This one lets a named user read and write, the owning group read.
std::string AclBytes(int namedUserPermissions)
{
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const std::uint32_t none = 0xFFFFFFFF;
    const std::uint32_t entries[][3] = {
        {0x01, 6, none}, {0x02, std::uint32_t(namedUserPermissions), kNobody}, {0x04, 4, none},
        {0x10, 6, none}, {0x20, 0, none}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return bytes;
}

// The attribute's value; "(none)" when the file has none.
std::string Attribute(const std::string& path, const char* name)
{
    char value[512];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, std::size_t(size));
}

bool Set(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

} // namespace

// The ACL with its named user, the owning group's own bits inside it (the mode's group bits show the
// ACL's mask, which must not become the group's permission), a user attribute, and the owner and
// group where the test may set them.
TEST(FileMetadata, KeptWhenReplaced)
{
    TempDir dir;
    const std::string path = dir.file("map.png");
    WriteFileBytes(path, "old");
    if (!Set(path, "user.velmora.source", "survey 7"))
        GTEST_SKIP() << "the temporary folder's filesystem takes no user attributes (" << std::strerror(errno)
                     << "); not checked";
    if (!Set(path, kAcl, AclBytes(6)))
        GTEST_SKIP() << "the temporary folder's filesystem takes no ACL (" << std::strerror(errno) << "); not checked";
    const bool mayChown = ::chown(path.c_str(), kNobody, kNobody) == 0;
    ASSERT_EQ(::chmod(path.c_str(), 02660), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string acl = Attribute(path, kAcl);

    WriteTextFile("new", path);

    EXPECT_EQ(ReadFileBytes(path), "new");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Attribute(path, kAcl), acl);
    EXPECT_EQ(Attribute(path, "user.velmora.source"), "survey 7");
    if (mayChown) {
        EXPECT_EQ(after.st_uid, kNobody);
        EXPECT_EQ(after.st_gid, kNobody);
    } else {
        std::cout << "(the test may not give a file away: owner and group not checked)\n";
    }
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"map.png"});
}

// In a folder with a default ACL a new file takes it, as any new file does, but a replaced file
// that had no ACL gets none.
TEST(FileMetadata, FolderDefaultAclOnlyForNewFiles)
{
    TempDir dir;
    const std::string old = dir.file("old.csv");
    WriteFileBytes(old, "old");
    ASSERT_EQ(::chmod(old.c_str(), 0644), 0);
    if (!Set(dir.path().string(), kDefaultAcl, AclBytes(7)))
        GTEST_SKIP() << "the temporary folder's filesystem takes no ACL (" << std::strerror(errno) << "); not checked";

    WriteTextFile("new", old);
    WriteTextFile("new", dir.file("new.csv"));

    EXPECT_EQ(Attribute(old, kAcl), "(none)");
    struct stat st {};
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_NE(Attribute(dir.file("new.csv"), kAcl), "(none)");
}
