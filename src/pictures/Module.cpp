// The entry point of velmora-pictures.so: the pictures layer as the codecs door reaches it.

#include "Bitmap.h"
#include "PictureField.h"
#include "QtEncoding.h"
#include "codecs/PicturesModule.h"
#include "model/Error.h"

#include <QCoreApplication>

#include <new>

namespace velmora {
namespace {

// Runs `work`, turning what it throws into an outcome the door throws again on its side.
template <class Work>
CodecOutcome Outcome(Work&& work)
{
    try {
        work();
        return {};
    } catch (const FieldLoadCancelled&) {
        return {CodecOutcome::Kind::Cancelled, {}};
    } catch (const std::bad_alloc&) {
        return {CodecOutcome::Kind::OutOfMemory, {}};
    } catch (const std::exception& e) {
        return {CodecOutcome::Kind::Refused, e.what()};
    }
}

CodecOutcome LoadPicture(Workspace& ws, const std::string& path, PictureFormat format)
{
    return Outcome([&] {
        if (format == PictureFormat::Bitmap)
            LoadBitmapFile(ws, path);
    });
}

CodecOutcome LoadBitmapField(int fd, const std::string& path, HeightField& field, FieldProgress& progress)
{
    return Outcome([&] { field = ReadBitmapField(fd, path, progress); });
}

CodecOutcome Encode(const Image& image, const std::string& format, std::string& bytes)
{
    return Outcome([&] { bytes = EncodeWithQt(image, format); });
}

// With no library path Qt finds no plugin to load.
void LeaveOutImagePlugins()
{
    QCoreApplication::setLibraryPaths({});
}

constexpr PicturesModule kModule{kPicturesModuleVersion, LoadPicture, LoadBitmapField, WritableFormats, Encode, LeaveOutImagePlugins};

} // namespace
} // namespace velmora

extern "C" [[gnu::visibility("default")]] const velmora::PicturesModule* velmora_pictures_module()
{
    return &velmora::kModule;
}
