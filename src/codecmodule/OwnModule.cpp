/*
 * Finds a module relative to the running program's executable, loads it and looks up one function
 * by name, turning each failure into an Error.
 */
#include "codecmodule/OwnModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace velmora {

void* FindOwnModuleEntry(const std::string& fileName, const char* entry, const std::string& what)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw Error("Cannot find " + what + ": " + error.message());
    const std::filesystem::path path = (program.parent_path() / VELMORA_MODULE_DIR / fileName).lexically_normal();
    // RTLD_NOW resolves the module's functions here, so a missing one fails this load and not a
    // later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw Error("Cannot load " + what + ": " + ::dlerror());
    void* function = ::dlsym(handle, entry);
    if (function == nullptr)
        throw Error("Cannot load " + what + ": " + path.string() + " does not match this program");
    return function;
}

} // namespace velmora
