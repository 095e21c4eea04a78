#pragma once

// Small files written by the tests into a temporary folder, and a workspace snapshot for
// checking that a refused file changed nothing.

#include "model/Error.h"
#include "model/Workspace.h"
#include "support/FilledWorkspace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutText(Bytes& bytes, std::size_t pos, std::string_view text)
{
    if (bytes.size() < pos + text.size())
        bytes.resize(pos + text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[pos + i] = std::uint8_t(text[i]);
}

inline void Put16(Bytes& bytes, std::size_t pos, int value)
{
    if (bytes.size() < pos + 2)
        bytes.resize(pos + 2);
    bytes[pos] = std::uint8_t(value & 0xFF);
    bytes[pos + 1] = std::uint8_t((value >> 8) & 0xFF);
}

inline void Put32(Bytes& bytes, std::size_t pos, std::uint32_t value)
{
    Put16(bytes, pos, int(value & 0xFFFF));
    Put16(bytes, pos + 2, int(value >> 16));
}

// Every part of the workspace a reader could touch, to compare before and after a refusal.
struct Snapshot {
    explicit Snapshot(const Workspace& ws)
        : header(ws.Header), height(ws.bmpHeight), relief(ws.bmpRelief), display(ws.bmpDisplay)
    {
    }
    TTerrainHeader header;
    Image height, relief, display;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The message of the Error that call throws; fails the test when it throws nothing.
template <typename Call>
std::string ErrorMessage(Call&& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error was raised";
    return {};
}

} // namespace velmora::test
