/*
 * Picks an image format from a file name, encodes the image in memory and hands the finished bytes
 * to a transaction that puts them on disk. WriteImageFile goes through EncodeImageFor, which asks
 * ImageFormatOf for the format, and then WriteTextFile, so an unknown suffix or a failed encoding
 * ends the call before the output is touched. WriteAll is the loop the transaction uses for its
 * streams.
 */
#include "FileOutput.h"

#include "OutputTarget.h"
#include "OutputTransaction.h"
#include "PngEncoding.h"
#include "WriteFailure.h"
#include "codecmodule/CodecModule.h"
#include "model/Error.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

namespace velmora {

namespace {

// The formats qtbase's own handlers write; anything else comes from a plugin.
constexpr std::array<const char*, 7> kBuiltInFormats{"bmp", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};

std::string SuffixOf(const std::string& path)
{
    // The folder part is cut off first, so a dot in it does not count: "v1.2/map" has no suffix,
    // while "v1.2/map.BMP" gives "bmp".
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // ".png" alone is a hidden file's name, not a suffix.
    if (dot == std::string::npos || dot == 0)
        return {};
    // A name ending in a dot, such as "map.", gives an empty suffix, which ImageFormatOf treats
    // like none.
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return suffix;
}

} // namespace

bool IsBuiltInImageFormat(const std::string& format)
{
    return std::find(kBuiltInFormats.begin(), kBuiltInFormats.end(), format) != kBuiltInFormats.end();
}

std::string ImageFormatOf(const std::string& path)
{
    const std::string suffix = SuffixOf(path);
    if (suffix.empty())
        return "png";
    if (IsBuiltInImageFormat(suffix))
        return suffix;
    // Only a suffix Qt does not know by itself makes it load its image plugins to ask them.
    const std::vector<std::string> supported = QtWritableImageFormats();
    if (std::find(supported.begin(), supported.end(), suffix) != supported.end())
        return suffix;
    std::string names;
    for (const std::string& name : supported)
        names += (names.empty() ? "" : ", ") + name;
    throw Error("no image writer for the suffix '." + suffix + "' of " + path + " (supported: " + names + ")");
}

std::vector<std::string> ImageWriterFormats()
{
    std::vector<std::string> formats{"png"};
    // "png" already leads the list, so it is skipped here to keep it from appearing twice.
    for (const std::string& format : QtWritableImageFormats())
        if (format != "png")
            formats.push_back(format);
    return formats;
}

std::string EncodeImageFor(const Image& image, const std::string& path)
{
    const std::string format = ImageFormatOf(path);
    // Encoded in memory first: the file is then written and checked like any other bytes.
    try {
        // Errors from encoding are rethrown with the path in front. ImageFormatOf runs outside the
        // try because its own message already names the path.
        return format == "png" ? EncodePng(image) : QtEncodeImage(image, format);
    } catch (const Error& e) {
        throw CannotWrite(path, e.what());
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to write " + path);
    }
}

void WriteImageFile(const Image& image, const std::string& path)
{
    WriteTextFile(EncodeImageFor(image, path), path);
}

void WriteTextFile(const std::string& text, const std::string& path)
{
    OutputTransaction transaction;
    // Add only queues the bytes; no file is opened until Commit.
    transaction.Add(path, text);
    transaction.Commit();
}

bool IsWrittenInPlace(const std::string& path)
{
    try {
        const OutputTarget target = ResolveOutput(path);
        return target.kind == OutputTarget::Kind::Descriptor || target.kind == OutputTarget::Kind::InPlace;
    } catch (const Error&) {
        return false;
    }
}

int WriteAll(int fd, std::string_view bytes)
{
    // A write may take only part of the bytes: if 4 of 10 are taken, the view shrinks to the last
    // 6 and the loop goes on. Empty input returns 0 without calling write.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

} // namespace velmora
