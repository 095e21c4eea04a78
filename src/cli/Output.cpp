#include "Output.h"

#include "ChartOutput.h"
#include "export/FileOutput.h"
#include "model/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace velmora {

namespace {

struct NamedOutput {
    const char* option;
    std::string path;
    bool image;
};

std::vector<NamedOutput> OutputsOf(const RenderArgs& args)
{
    std::vector<NamedOutput> outputs;
    if (args.mapImage)
        outputs.push_back({"--map", *args.mapImage, true});
    if (args.graphImage)
        outputs.push_back({"--graph", *args.graphImage, true});
    if (args.heightImage)
        outputs.push_back({"--height", *args.heightImage, true});
    if (args.profileCsv && *args.profileCsv != "-")
        outputs.push_back({"--profile", *args.profileCsv, false});
    if (args.trueProfileCsv && *args.trueProfileCsv != "-")
        outputs.push_back({"--true-profile", *args.trueProfileCsv, false});
    // Not an image of Qt's writers: PNG or SVG by the chart module (ChartIsSvg checks it).
    if (args.chartImage)
        outputs.push_back({"--chart", *args.chartImage, false});
    return outputs;
}

// Which file a path names: device and inode when it exists, else its canonical path.
struct FileIdentity {
    std::optional<std::pair<dev_t, ino_t>> node;
    std::filesystem::path canonical;
    bool special = false; // a device, pipe or open descriptor: written in place, never replaced

    bool operator==(const FileIdentity& other) const
    {
        return node ? node == other.node : !other.node && canonical == other.canonical;
    }
};

FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity identity;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        identity.node = std::make_pair(st.st_dev, st.st_ino);
        identity.special = IsWrittenInPlace(path);
        return identity;
    }
    std::error_code error;
    identity.canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error)
        identity.canonical = std::filesystem::absolute(path, error).lexically_normal();
    return identity;
}

} // namespace

void CheckOutputs(const RenderArgs& args)
{
    const std::vector<NamedOutput> outputs = OutputsOf(args);
    for (const NamedOutput& out : outputs)
        if (out.image) {
            try {
                ImageFormatOf(out.path);
            } catch (const Error& e) {
                throw UsageError(std::string(out.option) + ": " + e.what());
            }
        }
    if (args.chartImage)
        ChartIsSvg(*args.chartImage);
    const FileIdentity input = IdentityOf(args.file);
    std::vector<FileIdentity> seen;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const FileIdentity identity = IdentityOf(outputs[i].path);
        if (identity == input)
            throw UsageError(std::string(outputs[i].option) + " names the input file '" + outputs[i].path + "'");
        // Two outputs to one device (/dev/null, a terminal) each arrive whole; two to one file
        // would leave only the last.
        for (std::size_t j = 0; j < seen.size() && !identity.special; ++j)
            if (identity == seen[j])
                throw UsageError(std::string(outputs[i].option) + " names the same file as " + outputs[j].option +
                                 ": '" + outputs[i].path + "'");
        seen.push_back(identity);
    }
}

bool NamesSameFile(const std::string& a, const std::string& b)
{
    return IdentityOf(a) == IdentityOf(b);
}

bool OnlyBuiltInImageFormats(const RenderArgs& args)
{
    for (const NamedOutput& out : OutputsOf(args))
        if (out.image && !IsBuiltInImageFormat(ImageFormatOf(out.path)))
            return false;
    return true;
}

void HoldClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // open() takes the lowest free number, which is this one.
            if (::open("/dev/null", O_RDONLY) != fd)
                break;
        }
}

void WriteStandardOutput(const std::string& bytes)
{
    if (const int error = WriteAll(STDOUT_FILENO, bytes))
        throw Error(std::string("Cannot write standard output: ") + std::strerror(error));
}

void WriteStandardError(const std::string& bytes)
{
    WriteAll(STDERR_FILENO, bytes); // nowhere left to report a failure
}

} // namespace velmora
