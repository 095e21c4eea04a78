#pragma once

#include "Arguments.h"
#include "session/Session.h"

#include <string>

namespace velmora {

// Whether --chart writes SVG ("svg" suffix, any case) or PNG ("png" or none). Throws
// UsageError for any other suffix.
bool ChartIsSvg(const std::string& path);

// The session's full-resolution chart at `size`, as the window draws it without a pointer, as
// the bytes of the file `path` names. Drawn by the chart module, loaded here on first use.
// Throws Error when the module cannot be loaded or cannot draw it.
std::string EncodeChartFor(const Session& session, ChartSize size, const std::string& path);

} // namespace velmora
