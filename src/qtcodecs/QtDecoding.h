#pragma once

#include "codecmodule/CodecTable.h"

#include <string>

namespace velmora {

// Qt's image decoders over a byte source; each throws nothing and says how it ended.
CodecOutcome ProbePicture(const ByteSource& source, const std::string& format, PictureSize& size);
CodecOutcome DecodePicture(const ByteSource& source, const std::string& format, int maxSide,
                           DecodedPicture& picture);

} // namespace velmora
