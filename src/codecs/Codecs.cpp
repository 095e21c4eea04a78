#include "codecs/Codecs.h"

#include "model/Error.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

namespace velmora {

namespace {

// Found from the program's own folder, as installed and in the build tree alike; never through
// the library search path or the current folder.
std::filesystem::path ModulePath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw Error("Cannot find the image codecs: " + error.message());
    return (program.parent_path() / VELMORA_PICTURES_MODULE).lexically_normal();
}

const PicturesModule& LoadModule()
{
    const std::filesystem::path path = ModulePath();
    // Never closed: Qt keeps state of its own in the libraries the module brings.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw Error(std::string("Cannot load the image codecs: ") + ::dlerror());
    using Entry = const PicturesModule* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPicturesModuleEntry));
    const PicturesModule* module = entry ? entry() : nullptr;
    if (module == nullptr || module->version != kPicturesModuleVersion)
        throw Error("Cannot load the image codecs: " + path.string() + " does not match this program");
    return *module;
}

// What the process has of the codecs. The window reads files on a thread of its own, and a
// dropped read may still run beside the next one: the loading is done under a lock.
struct Door {
    std::mutex mutex;
    const PicturesModule* module = nullptr;
    bool leaveOutPlugins = false;
};

Door& TheDoor()
{
    static Door door;
    return door;
}

// Loaded once, at the first call that needs it; a failed load is tried again next time.
const PicturesModule& Module()
{
    Door& door = TheDoor();
    const std::lock_guard lock(door.mutex);
    if (door.module == nullptr) {
        door.module = &LoadModule();
        if (door.leaveOutPlugins)
            door.module->leaveOutImagePlugins();
    }
    return *door.module;
}

void ThrowUnlessDone(const CodecOutcome& outcome)
{
    switch (outcome.kind) {
    case CodecOutcome::Kind::Done:
        return;
    case CodecOutcome::Kind::Refused:
        throw Error(outcome.message);
    case CodecOutcome::Kind::OutOfMemory:
        throw std::bad_alloc();
    case CodecOutcome::Kind::Cancelled:
        throw FieldLoadCancelled();
    }
}

} // namespace

void LoadPictureFile(Workspace& ws, const std::string& path, PictureFormat format)
{
    ThrowUnlessDone(Module().loadPicture(ws, path, format));
}

HeightField LoadBitmapField(int fd, const std::string& path, FieldProgress& progress)
{
    HeightField field;
    ThrowUnlessDone(Module().loadBitmapField(fd, path, field, progress));
    return field;
}

std::vector<std::string> QtWritableImageFormats()
{
    return Module().writableFormats();
}

void LeaveOutQtImagePlugins()
{
    Door& door = TheDoor();
    const std::lock_guard lock(door.mutex);
    door.leaveOutPlugins = true;
    if (door.module != nullptr)
        door.module->leaveOutImagePlugins();
}

std::string QtEncodeImage(const Image& image, const std::string& format)
{
    std::string bytes;
    ThrowUnlessDone(Module().encode(image, format, bytes));
    return bytes;
}

} // namespace velmora
