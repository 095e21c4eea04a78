#include "MapFormat.h"

#include "Bitmap.h"
#include "QtPng.h"
#include "Raw.h"
#include "Raw16.h"
#include "Terragen.h"
#include "model/Error.h"

#include <new>

namespace velmora {

namespace {

// The extension as Windows file names have it: from the last '.' that comes after every
// '\' and ':', period included; '/' is an ordinary character here.
std::string ExtractFileExt(const std::string& path)
{
    const std::size_t pos = path.find_last_of(".\\:");
    if (pos == std::string::npos || path[pos] != '.')
        return {};
    return path.substr(pos);
}

// Only a-z are raised; bytes of other letters (UTF-8 included) stay as they are.
std::string UpperCaseAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

} // namespace

TMapFormat GetMapFormat(const std::string& path)
{
    const std::string ext = UpperCaseAscii(ExtractFileExt(path));
    if (ext == ".TER")
        return TMapFormat::mfTerragen;
    if (ext == ".BMP")
        return TMapFormat::mfBitmap;
    if (ext == ".PNG")
        return TMapFormat::mfPng;
    if (ext == ".R16")
        return TMapFormat::mfRaw16;
    return TMapFormat::mfRaw;
}

void LoadMapFile(Workspace& ws, const std::string& path)
{
    try {
        switch (GetMapFormat(path)) {
        case TMapFormat::mfTerragen:
            LoadTerrainFile(ws, path);
            break;
        case TMapFormat::mfBitmap:
            LoadBitmapFile(ws, path);
            break;
        case TMapFormat::mfRaw:
            LoadRawFile(ws, path);
            break;
        case TMapFormat::mfPng:
            LoadPngFile(ws, path);
            break;
        case TMapFormat::mfRaw16:
            LoadRaw16File(ws, path);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Every reader allocates before it changes the workspace, so nothing has changed.
        throw Error("Not enough memory to open " + path);
    }
}

} // namespace velmora
