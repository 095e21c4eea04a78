#pragma once

// The message of the Error a call throws, or "(no error)" when it throws none, so that comparing
// it with the expected message shows either way what happened.

#include "model/Error.h"

#include <string>

namespace velmora::test {

template <class Call>
std::string ErrorOf(Call&& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace velmora::test
