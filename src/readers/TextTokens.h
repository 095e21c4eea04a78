#pragma once

#include "BinaryFile.h"
#include "ElevationGrid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The words of a text file (runs of characters between spaces, tabs and line ends), read a
// chunk at a time from a given offset, each with the line it stands on. CR, LF and CRLF all
// end a line.
class TextTokens {
public:
    // hashComments: '#' starts a comment that runs to the end of its line (PGM).
    TextTokens(BinaryFile& file, std::uint64_t offset, int line, bool hashComments);

    // The next word, empty at the end of the file; valid until the next call. A word longer
    // than kLongestWord is cut to kLongestWord + 1 characters, so no number can take it.
    std::string_view Next();

    // The line of the word Next returned last (the line it started on before the first).
    int line() const { return wordLine_; }
    // The offset just past that word in the file, and the offset where it starts.
    std::uint64_t offset() const { return start_ + pos_; }
    std::uint64_t wordOffset() const { return wordOffset_; }

    static constexpr std::size_t kLongestWord = 400;

private:
    bool Fill(); // more of the file after pos_; false at its end
    // Skips spaces, line ends and comments; false at the end of the file.
    bool SkipSpace();

    BinaryFile& file_;
    bool hashComments_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;    // within buffer_
    std::size_t end_ = 0;    // bytes of buffer_ in use
    std::uint64_t start_;    // the file offset of buffer_[0]
    int line_;               // the line pos_ is on
    int wordLine_;
    std::uint64_t wordOffset_;
    bool lastWasCr_ = false; // a CR just ended a line: an LF right after it ends no other
    std::string cut_;        // a word longer than the buffer holds
};

// Reads `columns` x `rows` numbers from tokens, row by row, and hands the rows in `wanted` to
// take. parse(word) gives a word's sample (kNoData for no-data) or throws. When the text ends
// too early, tooFew(valuesRead) is thrown.
template <class Parse, class TooFew>
void ReadTextRows(TextTokens& tokens, int columns, int rows, std::span<const int> wanted, const RowSink& take,
                  Parse parse, TooFew tooFew)
{
    std::vector<double> row(static_cast<std::size_t>(columns));
    std::size_t next = 0;
    for (int y = 0; y < rows; ++y) {
        const bool keep = next < wanted.size() && wanted[next] == y;
        for (int x = 0; x < columns; ++x) {
            const std::string_view word = tokens.Next();
            if (word.empty())
                throw tooFew(std::uint64_t(y) * std::uint64_t(columns) + std::uint64_t(x));
            const double sample = parse(word);
            if (keep)
                row[std::size_t(x)] = sample;
        }
        if (keep) {
            take(y, row);
            ++next;
        }
    }
}

} // namespace velmora
