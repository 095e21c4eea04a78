#pragma once

#include "Arguments.h"
#include "model/ShownText.h"

#include <string>

namespace velmora {

// Checks the outputs before anything is read: every image output has a suffix some image
// writer knows (or none), and no output names the input file or another output (the same
// file by device and inode, or by canonical path when it does not exist yet); several outputs
// may go to one device such as /dev/null.
// Throws UsageError.
void CheckOutputs(const RenderArgs& args);

// True when both paths name one file (device and inode, or canonical path when it does not
// exist yet); several names of one device such as /dev/null count as one file too.
bool NamesSameFile(const std::string& a, const std::string& b);

// True when every image output is in a format Qt writes without a plugin.
bool OnlyBuiltInImageFormats(const RenderArgs& args);

// Standard input, output and error closed at start are held open on /dev/null for reading, so
// no file the program opens can take their numbers, and writing to them still fails.
void HoldClosedStandardStreams();

// Writes all the bytes to standard output. Throws Error("Cannot write standard output: <reason>").
void WriteStandardOutput(const std::string& bytes);

// Writes the bytes to standard error as far as it takes them.
void WriteStandardError(const std::string& bytes);

} // namespace velmora
