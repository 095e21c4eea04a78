#pragma once

// The texts velmora-render prints about itself instead of a run.

#include <string>

namespace velmora {

// "usage: velmora-render FILE [--water W] ...", on one line.
std::string UsageLine();

// The --help text: the usage line and one paragraph per option.
std::string HelpText();

// The --version text: "velmora-render <version>".
std::string VersionText();

} // namespace velmora
