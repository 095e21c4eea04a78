// Several outputs written as one, and a writer killed at its worst moment.
#include "export/OutputTransaction.h"
#include "model/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

using namespace velmora;
using velmora::test::NamesIn;
using velmora::test::ReadFileBytes;
using velmora::test::TempDir;
using velmora::test::WriteFileBytes;
namespace fs = std::filesystem;

// When the last output cannot be written, wherever that shows, none of the files is replaced or
// created, and no temporary file stays.
TEST(OutputTransaction, OneFailureReplacesNothing)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        std::string last;
        std::string reason;
    };
    const Case cases[] = {
        {"missing folder", dir.file("missing/p.csv"), std::strerror(ENOENT)},
        {"full device", "/dev/full", std::strerror(ENOSPC)},
        {"a folder", dir.file("folder"), std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.file("map.png"), "old map");
        OutputTransaction outputs;
        outputs.Add(dir.file("map.png"), "new map");
        outputs.Add(dir.file("graph.png"), "new graph");
        outputs.Add(c.last, "profile");
        try {
            outputs.Commit();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + c.last + ": " + c.reason);
        }
        EXPECT_EQ(ReadFileBytes(dir.file("map.png")), "old map");
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"folder", "map.png"}));
    }
}

// The one step that cannot be undone: a rename failing after another succeeded leaves the first
// output new, the second as it was, and no temporary file.
TEST(OutputTransaction, RenameFailingAfterAnother)
{
    TempDir dir;
    WriteFileBytes(dir.file("first.csv"), "old first");
    WriteFileBytes(dir.file("second.csv"), "old second");
    // Once both are written, the second target becomes a folder that holds a file: no rename can replace it.
    OutputTransaction outputs({[&] {
        fs::remove(dir.file("second.csv"));
        fs::create_directory(dir.path() / "second.csv");
        WriteFileBytes(dir.file("second.csv/inside"), "");
    }});
    outputs.Add(dir.file("first.csv"), "new first");
    outputs.Add(dir.file("second.csv"), "new second");
    try {
        outputs.Commit();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write file " + dir.file("second.csv") + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(ReadFileBytes(dir.file("first.csv")), "new first");
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"first.csv", "second.csv"}));
    EXPECT_EQ(NamesIn(dir.path() / "second.csv"), std::vector<std::string>{"inside"});
}

// A writer killed when everything is written and synced and nothing renamed: its unnamed
// temporary file leaves nothing even under SIGKILL; a named one (where the filesystem has no
// unnamed files) is there at that moment and removed by SIGINT, SIGTERM and SIGHUP, which still end
// the process. The writer runs in a child process and reports the moment through a pipe.
TEST(OutputTransaction, KilledBeforeRenameLeavesNothing)
{
    struct Case {
        const char* name;
        bool unnamed;
        int signal;
    };
    const Case cases[] = {
        {"unnamed, SIGKILL", true, SIGKILL},
        {"named, SIGINT", false, SIGINT},
        {"named, SIGTERM", false, SIGTERM},
        {"named, SIGHUP", false, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("map.png"), "old map");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            OutputTransaction::Options options;
            options.unnamedTemporaries = c.unnamed;
            options.beforeRename = [&] {
                (void)!::write(report[1], "x", 1);
                while (true)
                    ::pause();
            };
            try {
                OutputTransaction outputs(options);
                outputs.Add(dir.file("map.png"), std::string(100000, 'm'));
                outputs.Add(dir.file("graph.png"), "new graph");
                outputs.Commit();
            } catch (...) {
            }
            ::_exit(3);
        }
        ::close(report[1]);
        char reported = 0;
        ASSERT_EQ(::read(report[0], &reported, 1), 1) << "the writer ended before the rename";
        ::close(report[0]);
        EXPECT_EQ(NamesIn(dir.path()).size(), c.unnamed ? 1u : 3u) << "temporary files by name at that moment";
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"map.png"});
        EXPECT_EQ(ReadFileBytes(dir.file("map.png")), "old map");
    }
}
