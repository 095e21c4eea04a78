/*
 * Goes byte by byte and replaces control bytes only, so UTF-8 sequences, whose bytes are all 0x80
 * or above, pass through whole.
 */
#include "ShownText.h"

#include <cstdio>

namespace velmora {

std::string EscapeControls(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        default: {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
        }
    }
    return shown;
}

} // namespace velmora
