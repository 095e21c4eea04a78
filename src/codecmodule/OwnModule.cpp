#include "codecmodule/OwnModule.h"

#include "model/Error.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace velmora {

const void* LoadOwnModule(const std::string& fileName, const char* entry, const std::string& what)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw Error("Cannot find " + what + ": " + error.message());
    const std::filesystem::path path = (program.parent_path() / VELMORA_MODULE_DIR / fileName).lexically_normal();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw Error("Cannot load " + what + ": " + ::dlerror());
    using Entry = const void* (*)();
    const auto function = reinterpret_cast<Entry>(::dlsym(handle, entry));
    const void* table = function ? function() : nullptr;
    if (table == nullptr)
        throw Error("Cannot load " + what + ": " + path.string() + " does not match this program");
    return table;
}

} // namespace velmora
