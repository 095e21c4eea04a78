// The whole open command on arbitrary bytes under an arbitrary file name. The input is a length
// byte, that many bytes of the name, then the file's contents; the session picks the reader from
// the name as the window does. An open either brings the view, the graph and the caption up to
// date or throws Error and changes nothing the user can see.
#include "FuzzInput.h"
#include "model/Error.h"
#include "profile/Overlay.h"
#include "session/Session.h"

#include <algorithm>

namespace {

// A file name the folder can hold: no '/' or NUL, not empty, "." or "..", at most 63 bytes.
std::string FileName(const std::uint8_t* data, std::size_t length)
{
    std::string name(reinterpret_cast<const char*>(data), length);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..")
        name += '_';
    return name;
}

bool SameSession(const velmora::Session& a, const velmora::Session& b)
{
    return velmora::fuzz::SameWorkspace(a.workspace(), b.workspace()) && a.view() == b.view()
        && a.graph() == b.graph() && a.caption() == b.caption() && a.fields() == b.fields();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    if (size == 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(data[0] % 64, size - 1);
    const std::string name = FileName(data + 1, length);
    const std::string path = fuzz::Scratch().Write(name, std::span(data + 1 + length, size - 1 - length));

    static const Session start;
    Session session = start;
    try {
        session.Open(path);
    } catch (const Error&) {
        if (!SameSession(session, start))
            std::abort(); // a refused open that changed what the window shows
        std::filesystem::remove(path);
        return 0;
    }
    std::filesystem::remove(path);
    // The caption names the file after the last '/', '\' or ':'; the view is the new display
    // image with exactly one overlay.
    const auto cut = name.find_last_of("\\:");
    const std::string shown = cut == std::string::npos ? name : name.substr(cut + 1);
    if (session.caption() != shown + " - " + kApplicationTitle)
        std::abort();
    Image expected(kMapSize, kMapSize);
    pbxHeightmapPaint(session.workspace(), expected);
    if (session.view() != expected)
        std::abort();
    return 0;
}
