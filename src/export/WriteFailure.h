#pragma once

#include "model/Error.h"

#include <cstring>
#include <string>

namespace velmora {

// "Cannot write file <path>: <reason>", the one refusal of every output.
inline Error CannotWrite(const std::string& path, const std::string& reason)
{
    return Error("Cannot write file " + path + ": " + reason);
}

inline Error CannotWrite(const std::string& path, int error)
{
    return CannotWrite(path, std::strerror(error));
}

} // namespace velmora
