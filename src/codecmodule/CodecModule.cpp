#include "codecmodule/CodecModule.h"

#include "codecmodule/OwnModule.h"
#include "model/Error.h"

#include <exception>
#include <mutex>
#include <new>
#include <system_error>

namespace velmora {

namespace {

const CodecTable& LoadModule()
{
    const CodecTable* module = LoadOwnModule<CodecTable>("velmora-qtcodecs.so", kCodecTableEntry, "the image codecs");
    if (module->version != kCodecTableVersion)
        throw Error("Cannot load the image codecs: velmora-qtcodecs.so does not match this program");
    return *module;
}

// What the process has of the codecs. The window reads files on a thread of its own, and a
// dropped read may still run beside the next one: the loading is done under a lock.
struct Door {
    std::mutex mutex;
    const CodecTable* module = nullptr;
    bool leaveOutPlugins = false;
};

Door& TheDoor()
{
    static Door door;
    return door;
}

// Loaded once, at the first call that needs it; a failed load is tried again next time.
const CodecTable& Module()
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
        throw CodecRefusal(outcome.message);
    case CodecOutcome::Kind::OutOfMemory:
        throw std::bad_alloc();
    }
}

// The source as the module sees it: what its read throws stays on this side, kept until the
// module has returned, and the decoder sees a failed read.
struct GuardedSource {
    explicit GuardedSource(const ByteSource& source)
    {
        guarded.size = source.size;
        guarded.read = [this, &source](std::uint64_t offset, void* dest, std::size_t n) -> std::int64_t {
            try {
                return source.read(offset, dest, n);
            } catch (...) {
                if (!thrown)
                    thrown = std::current_exception();
                return -1;
            }
        };
    }

    // A read that failed explains the outcome better than the decoder can.
    void ThrowUnlessDone(const CodecOutcome& outcome) const
    {
        if (thrown)
            std::rethrow_exception(thrown);
        velmora::ThrowUnlessDone(outcome);
    }

    ByteSource guarded;
    std::exception_ptr thrown;
};

} // namespace

PictureSize ProbeImage(const ByteSource& source, const std::string& format)
{
    const CodecTable& module = Module();
    GuardedSource guard(source);
    PictureSize size;
    guard.ThrowUnlessDone(module.probe(guard.guarded, format, size));
    return size;
}

DecodedPicture DecodeImage(const ByteSource& source, const std::string& format, int maxSide)
{
    const CodecTable& module = Module();
    GuardedSource guard(source);
    DecodedPicture picture;
    guard.ThrowUnlessDone(module.decode(guard.guarded, format, maxSide, picture));
    return picture;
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
    const CodecTable& module = Module();
    std::string bytes;
    const PlainImage plain{image.width(), image.height(), image.isEmpty() ? nullptr : image.scanLine(0)};
    ThrowUnlessDone(module.encode(plain, format, bytes));
    return bytes;
}

} // namespace velmora
