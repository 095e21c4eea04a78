#pragma once

#include "model/Error.h"

#include <string>

namespace velmora {

// Opens one of our modules, found from the program's own folder as installed and in the build
// tree alike (never through the library search path or the current folder), and returns the
// address of its entry function `entry`. Never closed: the modules bring libraries that keep
// state. Throws Error("Cannot load <what>: <reason>") when it cannot be opened or has no such entry.
void* FindOwnModuleEntry(const std::string& fileName, const char* entry, const std::string& what);

// The table the module's entry function `const Table* entry()` returns. The function is called
// through its own type: a call through any other function type is undefined.
template <class Table>
const Table* LoadOwnModule(const std::string& fileName, const char* entry, const std::string& what)
{
    using Entry = const Table* (*)();
    const auto function = reinterpret_cast<Entry>(FindOwnModuleEntry(fileName, entry, what));
    const Table* table = function();
    if (table == nullptr)
        throw Error("Cannot load " + what + ": " + fileName + " does not match this program");
    return table;
}

} // namespace velmora
