#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Every failure the user sees is one of these, carrying the text shown to them.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Out of line, so its virtual table and type descriptor live in Error.cpp alone: the chart
    // module uses the program's instead of holding copies of its own.
    ~Error() override;
};

// What the user is told of a failure that ended a handler or a run: the text an Error carries,
// and for an allocation that failed outside the readers (which name the file) "Not enough memory".
std::string MessageOf(const std::exception& failure);

// The text an error box shows for a message: a period is appended unless the message
// already ends in '.' or a character that sorts before it.
std::string ShownMessage(const std::string& message);

} // namespace velmora
