/*
 * Splits a file into words through one sliding buffer, counting lines on the way. Next skips space
 * and comments, notes the word's line and offset, then looks for its end; whenever the bytes run
 * out, Fill slides the unread ones to the front and reads on.
 */
#include "TextTokens.h"

#include <cstring>

namespace velmora {

namespace {

constexpr std::size_t kChunk = 1 << 20;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

TextTokens::TextTokens(BinaryFile& file, std::uint64_t offset, int line, bool hashComments)
    : file_(file), hashComments_(hashComments), buffer_(kChunk), start_(offset), line_(line), wordLine_(line), wordOffset_(offset)
{
}

// Keeps the bytes from pos_ on, moved to the front, and reads more after them.
bool TextTokens::Fill()
{
    const std::size_t kept = end_ - pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
    start_ += pos_;
    // start_ grew by the same amount, so start_ + pos_ still names the same file byte.
    pos_ = 0;
    end_ = kept;
    const std::size_t got = file_.ReadAt(start_ + kept, buffer_.data() + kept, buffer_.size() - kept);
    end_ += got;
    return got > 0;
}

bool TextTokens::SkipSpace()
{
    for (;;) {
        if (pos_ == end_ && !Fill())
            return false;
        const char c = buffer_[pos_];
        if (c == '\n' || c == '\r') {
            // CR LF counts as one line end, even when a refill falls between the two.
            if (!(c == '\n' && lastWasCr_))
                ++line_;
            lastWasCr_ = c == '\r';
            ++pos_;
        } else if (IsSpace(c)) {
            lastWasCr_ = false;
            ++pos_;
        } else if (c == '#' && hashComments_) {
            lastWasCr_ = false;
            while (pos_ < end_ || Fill()) {
                // The line end is left for the outer loop to count.
                if (buffer_[pos_] == '\n' || buffer_[pos_] == '\r')
                    break;
                ++pos_;
            }
        } else {
            lastWasCr_ = false;
            return true;
        }
    }
}

std::string_view TextTokens::Next()
{
    if (!SkipSpace())
        return {};
    wordLine_ = line_;
    wordOffset_ = start_ + pos_;
    std::size_t end = pos_;
    for (;;) {
        while (end < end_ && !IsSpace(buffer_[end]) && !(hashComments_ && buffer_[end] == '#'))
            ++end;
        if (end < end_ || end - pos_ > kLongestWord)
            break;
        // The word runs on past the bytes read so far.
        const std::size_t had = end - pos_;
        const bool more = Fill();
        // Fill moved the word to the front, so an end of 1005 with pos_ at 1000 becomes 5.
        end = pos_ + had;
        if (!more)
            break;
    }
    if (end - pos_ > kLongestWord) {
        // Too long for any number: keep what shows that, and skip the rest of the word.
        cut_.assign(buffer_.data() + pos_, kLongestWord + 1);
        // The rest can be dropped during refills, as cut_ holds its own copy of the start.
        pos_ = end;
        while ((pos_ < end_ || Fill()) && !IsSpace(buffer_[pos_]) && !(hashComments_ && buffer_[pos_] == '#'))
            ++pos_;
        return cut_;
    }
    // This view points into buffer_, so the next refill overwrites it.
    const std::string_view word(buffer_.data() + pos_, end - pos_);
    pos_ = end;
    return word;
}

} // namespace velmora
