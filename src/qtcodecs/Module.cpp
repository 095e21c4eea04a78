// The entry point of velmora-qtcodecs.so: Qt's image decoders and encoders over plain buffers,
// as the program's codec door (src/codecmodule) reaches them.

#include "QtDecoding.h"
#include "QtEncoding.h"
#include "codecmodule/CodecTable.h"

#include <QCoreApplication>

#include <exception>
#include <new>

namespace velmora {
namespace {

// Runs `work`, turning what it throws into an outcome; nothing thrown crosses the module's edge.
template <class Work>
CodecOutcome Outcome(Work&& work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return {CodecOutcome::Kind::OutOfMemory, {}};
    } catch (const std::exception& e) {
        return {CodecOutcome::Kind::Refused, e.what()};
    }
}

CodecOutcome Probe(const ByteSource& source, const std::string& format, PictureSize& size)
{
    return Outcome([&] { return ProbePicture(source, format, size); });
}

CodecOutcome Decode(const ByteSource& source, const std::string& format, int maxSide, DecodedPicture& picture)
{
    return Outcome([&] { return DecodePicture(source, format, maxSide, picture); });
}

std::vector<std::string> Writable()
{
    try {
        return WritableFormats();
    } catch (const std::exception&) {
        return {};
    }
}

CodecOutcome Encode(const PlainImage& image, const std::string& format, std::string& bytes)
{
    return Outcome([&] {
        bytes = EncodeWithQt(image, format);
        return CodecOutcome{};
    });
}

// With no library path Qt finds no plugin to load.
void LeaveOutImagePlugins()
{
    QCoreApplication::setLibraryPaths({});
}

constexpr CodecTable kTable{kCodecTableVersion, Probe, Decode, Writable, Encode, LeaveOutImagePlugins};

} // namespace
} // namespace velmora

extern "C" [[gnu::visibility("default")]] const velmora::CodecTable* velmora_qtcodecs_table()
{
    return &velmora::kTable;
}
