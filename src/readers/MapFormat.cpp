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

const std::vector<MapFormatKind>& MapFormatKinds()
{
    static const std::vector<MapFormatKind> kinds = {
        {TMapFormat::mfTerragen, "Terragen", {".ter"}},
        {TMapFormat::mfBitmap, "Windows Bitmaps", {".bmp"}},
        {TMapFormat::mfRaw, "Raw 8-bit", {".raw"}},
        {TMapFormat::mfPng, "PNG height maps", {".png"}},
        {TMapFormat::mfRaw16, "16-bit raw", {".r16"}},
        {TMapFormat::mfHgt, "SRTM tiles", {".hgt"}},
        {TMapFormat::mfAsciiGrid, "ESRI ASCII grids", {".asc"}},
        {TMapFormat::mfTiff, "TIFF", {".tif", ".tiff"}},
        {TMapFormat::mfRaw32, "32-bit float raw", {".r32"}},
        {TMapFormat::mfPgm, "PGM", {".pgm"}},
    };
    return kinds;
}

TMapFormat GetMapFormat(const std::string& path)
{
    const std::string ext = UpperCaseAscii(ExtractFileExt(path));
    for (const MapFormatKind& kind : MapFormatKinds())
        for (const std::string& extension : kind.extensions)
            if (ext == UpperCaseAscii(extension))
                return kind.format;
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
MapLevels LoadPngMap(Workspace& ws, BinaryFile& file)
{
    const PngHeader header = LoadPngFile(ws, file);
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

// The map read's cancel request on a file for as long as the read lasts: the kept file is read
// again later for the field, under a request of its own.
class CancelDuringRead {
public:
    CancelDuringRead(BinaryFile& file, const FieldProgress* cancel) : file_(file) { file_.CancelWith(cancel); }
    ~CancelDuringRead() { file_.CancelWith(nullptr); }
    CancelDuringRead(const CancelDuringRead&) = delete;
    CancelDuringRead& operator=(const CancelDuringRead&) = delete;

private:
    BinaryFile& file_;
};

std::optional<MapLevels> LoadByFormat(Workspace& ws, const std::string& path, std::shared_ptr<BinaryFile>* opened,
                                      const FieldProgress* cancel)
{
    const TMapFormat format = GetMapFormat(path);
    // Opened once, and kept: the map is read from it now and the field later, whatever becomes
    // of the name in between.
    std::shared_ptr<BinaryFile> file;
    if (HasFieldReader(format)) {
        // Terragen and bitmaps keep their fixed "Cannot open file X"; the others give the reason.
        const bool fixedText = format == TMapFormat::mfTerragen || format == TMapFormat::mfBitmap;
        file = std::make_shared<BinaryFile>(path, fixedText ? OpenFailure::WithoutReason : OpenFailure::WithReason);
        if (opened)
            *opened = file;
    }
    std::optional<CancelDuringRead> callable;
    if (file)
        callable.emplace(*file, cancel);
    switch (format) {
    case TMapFormat::mfTerragen:
        LoadTerrainFile(ws, *file);
        return std::nullopt;
    case TMapFormat::mfBitmap:
        LoadBitmapFile(ws, *file);
        return std::nullopt;
    case TMapFormat::mfRaw:
        LoadRawFile(ws, *file);
        return std::nullopt;
    case TMapFormat::mfPng:
        return LoadPngMap(ws, *file);
    case TMapFormat::mfRaw16:
        LoadRaw16File(ws, *file);
        return MapLevels{SampleScale::Codes, 65535, 0, 0};
    default:
        break;
    }
    // Every grid format keeps its file (HasFieldReader), so the read above calls it off too.
    const std::unique_ptr<GridReader> grid = OpenGrid(format, file);
    ElevationMap map = MapOfGrid(*grid);
    const MapLevels levels = map.levels;
    PutMap(ws, std::move(map));
    return levels;
}

} // namespace

std::optional<MapLevels> LoadMapFile(Workspace& ws, const std::string& path, std::shared_ptr<BinaryFile>* opened,
                                     const FieldProgress* cancel)
{
    try {
        std::optional<MapLevels> levels = LoadByFormat(ws, path, opened, cancel);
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
