#include "MapFormat.h"

#include "AsciiGrid.h"
#include "BinaryFile.h"
#include "Bitmap.h"
#include "Hgt.h"
#include "Pgm.h"
#include "Png.h"
#include "Raw.h"
#include "Raw16.h"
#include "Raw32.h"
#include "Terragen.h"
#include "Tiff.h"
#include "PictureField.h"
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
    if (ext == ".HGT")
        return TMapFormat::mfHgt;
    if (ext == ".ASC")
        return TMapFormat::mfAsciiGrid;
    if (ext == ".TIF" || ext == ".TIFF")
        return TMapFormat::mfTiff;
    if (ext == ".R32")
        return TMapFormat::mfRaw32;
    if (ext == ".PGM")
        return TMapFormat::mfPgm;
    return TMapFormat::mfRaw;
}

namespace {

bool IsGridFormat(TMapFormat format)
{
    switch (format) {
    case TMapFormat::mfHgt:
    case TMapFormat::mfAsciiGrid:
    case TMapFormat::mfTiff:
    case TMapFormat::mfRaw32:
    case TMapFormat::mfPgm:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<GridReader> OpenGrid(TMapFormat format, std::shared_ptr<BinaryFile> file)
{
    switch (format) {
    case TMapFormat::mfHgt:
        return OpenHgtFile(std::move(file));
    case TMapFormat::mfAsciiGrid:
        return OpenAsciiGridFile(std::move(file));
    case TMapFormat::mfTiff:
        return OpenTiffFile(std::move(file));
    case TMapFormat::mfRaw32:
        return OpenRaw32File(std::move(file));
    case TMapFormat::mfPgm:
        return OpenPgmFile(std::move(file));
    default:
        return nullptr;
    }
}

// A PNG sets the header a raw file sets, with its sides; 16-bit samples are codes up to 65535,
// all others count as 8-bit codes.
MapLevels LoadPngMap(Workspace& ws, const std::string& path)
{
    const PngHeader header = LoadPngFile(ws, path);
    const bool codes16 = header.bitDepth == 16;
    ws.Header = HeaderOfGrid(header.width, header.height);
    ws.Grid = FieldShape{header.width, header.height, codes16 ? SampleType::UInt16 : SampleType::UInt8};
    ws.Scal.reset();
    return MapLevels{SampleScale::Codes, codes16 ? 65535u : 255u, 0, 0};
}

} // namespace

std::unique_ptr<GridReader> OpenGridFile(const std::string& path)
{
    const TMapFormat format = GetMapFormat(path);
    return IsGridFormat(format) ? OpenGrid(format, std::make_shared<BinaryFile>(path)) : nullptr;
}

namespace {

std::optional<MapLevels> LoadByFormat(Workspace& ws, const std::string& path, std::shared_ptr<BinaryFile>* opened)
{
    const TMapFormat format = GetMapFormat(path);
    // Opened first, and kept: the field is read later from the file the map was read from.
    std::shared_ptr<BinaryFile> file;
    if (opened && HasFieldReader(format)) {
        // Terragen and bitmaps keep their fixed "Cannot open file X"; the others give the reason.
        const bool fixedText = format == TMapFormat::mfTerragen || format == TMapFormat::mfBitmap;
        file = std::make_shared<BinaryFile>(path, fixedText ? OpenFailure::WithoutReason : OpenFailure::WithReason);
        *opened = file;
    }
    switch (format) {
    case TMapFormat::mfTerragen:
        file ? LoadTerrainFile(ws, *file) : LoadTerrainFile(ws, path);
        return std::nullopt;
    case TMapFormat::mfBitmap:
        LoadBitmapFile(ws, path);
        return std::nullopt;
    case TMapFormat::mfRaw:
        file ? LoadRawFile(ws, *file) : LoadRawFile(ws, path);
        return std::nullopt;
    case TMapFormat::mfPng:
        return LoadPngMap(ws, path);
    case TMapFormat::mfRaw16:
        file ? LoadRaw16File(ws, *file) : LoadRaw16File(ws, path);
        return MapLevels{SampleScale::Codes, 65535, 0, 0};
    default:
        break;
    }
    const std::unique_ptr<GridReader> grid = OpenGrid(format, file ? file : std::make_shared<BinaryFile>(path));
    ElevationMap map = MapOfGrid(*grid);
    const MapLevels levels = map.levels;
    PutMap(ws, std::move(map));
    return levels;
}

} // namespace

std::optional<MapLevels> LoadMapFile(Workspace& ws, const std::string& path, std::shared_ptr<BinaryFile>* opened)
{
    try {
        std::optional<MapLevels> levels = LoadByFormat(ws, path, opened);
        // What an elevation file stated is no longer the open terrain's.
        if (!IsGridFormat(GetMapFormat(path))) {
            ws.StatedMetres.reset();
            ws.StatedHeader.clear();
        }
        return levels;
    } catch (const std::bad_alloc&) {
        // Every reader allocates before it changes the workspace, so nothing has changed.
        throw Error("Not enough memory to open " + path);
    }
}

bool HasFieldReader(TMapFormat format)
{
    switch (format) {
    case TMapFormat::mfTerragen:
    case TMapFormat::mfBitmap:
    case TMapFormat::mfRaw:
    case TMapFormat::mfPng:
    case TMapFormat::mfRaw16:
        return true;
    default:
        return IsGridFormat(format);
    }
}

namespace {

HeightField ReadFieldOf(BinaryFile& file, TMapFormat format, FieldProgress& progress)
{
    HeightField field;
    switch (format) {
    case TMapFormat::mfTerragen:
        field = ReadTerrainField(file, progress);
        break;
    case TMapFormat::mfBitmap:
        field = ReadBitmapField(file.descriptor(), file.path(), progress);
        break;
    case TMapFormat::mfRaw:
        field = ReadRawField(file, progress);
        break;
    case TMapFormat::mfPng:
        field = ReadPngField(file, progress);
        break;
    case TMapFormat::mfRaw16:
        field = ReadRaw16Field(file, progress);
        break;
    default:
        if (!IsGridFormat(format))
            throw Error("The heights of " + file.path() + " cannot be read as a field");
        // The header is read again from the kept file; the open read the same bytes.
        field = OpenGrid(format, std::shared_ptr<BinaryFile>(std::shared_ptr<BinaryFile>(), &file))->ReadField(progress);
        break;
    }
    return field;
}

} // namespace

HeightField LoadFieldFile(BinaryFile& file, TMapFormat format, FieldProgress& progress)
{
    const Error changed("File " + file.path() + " changed while its heights were read");
    HeightField field;
    try {
        field = ReadFieldOf(file, format, progress);
    } catch (const Error&) {
        // A file cut short or rewritten under the read says so, not what the reader stumbled on.
        if (file.ChangedSinceOpen())
            throw changed;
        throw;
    }
    // The field must be the terrain the map shows.
    if (file.ChangedSinceOpen())
        throw changed;
    return field;
}

} // namespace velmora
