#pragma once

#include "ElevationGrid.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class BinaryFile;

// A number as an ASCII grid writes one: decimal, with an optional sign, fraction and exponent,
// the whole word and nothing else; none for anything else (an infinity or NaN included).
std::optional<double> ParseGridNumber(std::string_view word);

// An ESRI ASCII grid: a header of "key value" lines (ncols, nrows, xllcorner or xllcenter,
// yllcorner or yllcenter, cellsize or dx and dy, optionally nodata_value; keys in any case and
// order), then nrows x ncols numbers, the first row at the top. Units unknown; the cell size is
// kept as the file states it. Throws Error naming the file and the line when the header is
// malformed; a bad number or a wrong count is found (and thrown) as the rows are read.
std::unique_ptr<GridReader> OpenAsciiGridFile(const std::string& path);
// The same, over a file opened already (kept open for a later read of its height field).
std::unique_ptr<GridReader> OpenAsciiGridFile(std::shared_ptr<BinaryFile> file);

} // namespace velmora
