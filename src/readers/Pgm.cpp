/*
 * Parses the text header of a PGM picture and hands back a grid reader suited to its encoding.
 * OpenPgmFile reads the header, has the sides checked, then builds PgmBinaryGrid, which gives
 * BinaryGrid a row decoder and a data offset, or PgmPlainGrid, which splits the samples into words
 * afresh on each Read. Both describe themselves through SetFacts, and both start from the data
 * offset that the header parser found.
 */
#include "Pgm.h"

#include "BinaryGrid.h"
#include "ElevationMap.h"
#include "TextTokens.h"
#include "model/Error.h"

#include <array>
#include <charconv>

namespace velmora {

namespace {

// A side up to 2^30 fits an int, so the casts in ReadPgmHeader lose nothing.
constexpr int kLargestSide = 1 << 30; // anything larger is refused by CheckGridSides all the same

struct PgmHeader {
    bool plain = false; // P2
    int width = 0;
    int height = 0;
    std::uint32_t maxval = 0;
    std::uint64_t dataOffset = 0; // P5: the first sample's byte; P2: just past maxval
    int line = 1;                 // the line maxval stands on
};

// Builds the error without throwing it, because ReadTextRows wants it as a returned value when the
// samples run out.
Error Refused(const std::string& path, int line, const std::string& why)
{
    return Error("PGM file " + path + ", line " + std::to_string(line) + ": " + why);
}

// A whole number of digits only, at most `largest`; -1 when the word is not one.
long long Whole(std::string_view word, long long largest)
{
    long long value = -1;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // An empty word fails on ec, before front() is touched. The end check refuses '12a', where
    // parsing stops after 12. from_chars accepts a minus sign, so '-0' would pass as 0 without the
    // look at the first character.
    if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > largest
        || word.front() == '-' || word.front() == '+')
        return -1;
    return value;
}

PgmHeader ReadPgmHeader(BinaryFile& file)
{
    // The third byte must be whitespace or '#', so a file starting with 'P55' is refused here.
    std::array<char, 3> magic{};
    if (file.ReadAt(0, magic.data(), 3) != 3 || magic[0] != 'P' || (magic[1] != '5' && magic[1] != '2')
        || std::string_view(" \t\r\n#").find(magic[2]) == std::string_view::npos)
        throw Refused(file.path(), 1, "not a PGM picture (it starts neither with P5 nor with P2)");
    PgmHeader header;
    header.plain = magic[1] == '2';
    // Words are taken from byte 2, just after the magic, so a '#' standing there is still seen by
    // the tokeniser.
    TextTokens tokens(file, 2, 1, true);
    auto field = [&](const char* name, long long smallest, long long largest) {
        const std::string_view word = tokens.Next();
        const long long value = Whole(word, largest);
        // Whole gives -1 for a malformed, oversized or absent word, and each smallest value is 1,
        // so this one comparison catches them all.
        if (value < smallest)
            throw Refused(file.path(), tokens.line(),
                          std::string("the ") + name + " must be a whole number from " + std::to_string(smallest)
                              + " to " + std::to_string(largest)
                              + (word.empty() ? ", but the file ends" : ", not '" + std::string(word) + "'"));
        return value;
    };
    header.width = int(field("width", 1, kLargestSide));
    header.height = int(field("height", 1, kLargestSide));
    header.maxval = std::uint32_t(field("maxval", 1, 65535));
    // PgmPlainGrid resumes its line count from here, so that its messages name lines of the whole
    // file.
    header.line = tokens.line();
    // Exactly one whitespace character separates maxval from the binary samples.
    header.dataOffset = tokens.offset() + (header.plain ? 0 : 1);
    return header;
}

void DecodeBytes(const std::uint8_t* bytes, double* samples, int columns)
{
    for (int x = 0; x < columns; ++x)
        samples[x] = bytes[x];
}

void DecodeBigEndian16(const std::uint8_t* bytes, double* samples, int columns)
{
    // Bytes 1 and 2 give 1 * 256 + 2 = 258.
    for (int x = 0; x < columns; ++x, bytes += 2)
        samples[x] = double(bytes[0] << 8 | bytes[1]);
}

// The threshold of 256 here must agree with the one PgmBinaryGrid uses for its decoder and sample
// size: 255 still fits one byte, 256 needs two.
void SetFacts(GridFacts& facts, const PgmHeader& header)
{
    facts.columns = header.width;
    facts.rows = header.height;
    facts.scale = SampleScale::Codes;
    facts.maxval = header.maxval;
    facts.sampleType = header.maxval >= 256 ? "unsigned 16-bit" : "unsigned 8-bit";
    facts.fieldType = header.maxval >= 256 ? SampleType::UInt16 : SampleType::UInt8;
    facts.header.emplace_back("encoding", header.plain ? "plain (P2)" : "binary (P5)");
    facts.header.emplace_back("maxval", std::to_string(header.maxval));
}

class PgmBinaryGrid : public BinaryGrid {
public:
    PgmBinaryGrid(const std::shared_ptr<BinaryFile>& file, const PgmHeader& header)
        : BinaryGrid(file, header.maxval >= 256 ? DecodeBigEndian16 : DecodeBytes, "PGM file " + file->path())
    {
        SetFacts(facts_, header);
        sampleBytes_ = header.maxval >= 256 ? 2 : 1;
        dataOffset_ = header.dataOffset;
        // The sides are widened before multiplying, since their product can exceed an int. A
        // header of 13 bytes with 3 x 2 samples at maxval 65535 needs 13 + 3 * 2 * 2 = 25 bytes.
        const std::uint64_t need = dataOffset_ + std::uint64_t(header.width) * std::uint64_t(header.height) * sampleBytes_;
        // Bytes after the picture (a second one, in a PGM stream) are no concern here.
        if (file_.size() < need)
            throw Error("PGM file " + file_.path() + " is truncated: " + std::to_string(header.width) + " x "
                        + std::to_string(header.height) + " samples need " + std::to_string(need) + " bytes, it has "
                        + std::to_string(file_.size()));
    }
};

class PgmPlainGrid : public GridReader {
public:
    PgmPlainGrid(std::shared_ptr<BinaryFile> file, const PgmHeader& header)
        : kept_(std::move(file)), file_(*kept_), header_(header)
    {
        SetFacts(facts_, header);
    }

    void CancelWith(const FieldProgress* cancel) override { file_.CancelWith(cancel); }

    // Each call tokenises again from the first sample, so nothing is carried over between reads. A
    // bad value is reported with the line the tokeniser has reached.
    void Read(std::span<const int> rows, const RowSink& take) override
    {
        TextTokens tokens(file_, header_.dataOffset, header_.line, true);
        const std::uint64_t count = std::uint64_t(header_.width) * std::uint64_t(header_.height);
        ReadTextRows(
            tokens, header_.width, header_.height, rows, take,
            [&](std::string_view word) {
                // The bound is the file's own maxval: with maxval 100, a sample of 101 comes back
                // as -1 and is refused.
                const long long code = Whole(word, header_.maxval);
                if (code < 0)
                    throw Refused(file_.path(), tokens.line(),
                                  "'" + std::string(word) + "' is not a sample from 0 to " + std::to_string(header_.maxval));
                return double(code);
            },
            [&](std::uint64_t read) {
                return Refused(file_.path(), tokens.line(),
                               "the picture ends after " + std::to_string(read) + " of " + std::to_string(count) + " samples");
            });
    }

private:
    // Must be declared before file_, which is bound to the object this pointer owns; members are
    // initialised in declaration order.
    std::shared_ptr<BinaryFile> kept_;
    BinaryFile& file_;
    PgmHeader header_;
};

} // namespace

std::unique_ptr<GridReader> OpenPgmFile(const std::string& path)
{
    return OpenPgmFile(std::make_shared<BinaryFile>(path));
}

std::unique_ptr<GridReader> OpenPgmFile(std::shared_ptr<BinaryFile> file)
{
    const PgmHeader header = ReadPgmHeader(*file);
    // Comes before either reader is built, so refused sides never reach the size arithmetic in
    // PgmBinaryGrid.
    CheckGridSides("PGM file " + file->path(), header.width, header.height);
    if (header.plain)
        return std::make_unique<PgmPlainGrid>(std::move(file), header);
    return std::make_unique<PgmBinaryGrid>(file, header);
}

} // namespace velmora
