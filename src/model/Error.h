#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Every failure the user sees is one of these, carrying the text shown to them.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text an error box shows for a message: a period is appended unless the message
// already ends in '.' or a character that sorts before it.
std::string ShownMessage(const std::string& message);

} // namespace velmora
