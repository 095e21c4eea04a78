/*
 * Chooses the wording for a caught exception and punctuates messages for display.
 */
#include "Error.h"

#include <new>

namespace velmora {

Error::~Error() = default;

std::string MessageOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return "Not enough memory";
    return failure.what();
}

std::string ShownMessage(const std::string& message)
{
    // Compared unsigned, so a UTF-8 byte above 127 also gets the period; "Done!" stays unchanged.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

} // namespace velmora
