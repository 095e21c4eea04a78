#pragma once
// A file opened as the open command opens it, and its height field read from the file kept open.
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::test {

inline std::shared_ptr<BinaryFile> Opened(Workspace& ws, const std::string& path)
{
    std::shared_ptr<BinaryFile> file;
    LoadMapFile(ws, path, &file);
    EXPECT_TRUE(file);
    return file;
}

// The field of `path`, its progress counted row by row and its shape the map's grid.
inline HeightField FieldOf(const std::string& path, Workspace& ws)
{
    const std::shared_ptr<BinaryFile> file = Opened(ws, path);
    if (!file)
        return {};
    FieldProgress progress;
    HeightField field = LoadFieldFile(*file, GetMapFormat(path), progress);
    EXPECT_EQ(progress.done.load(), std::uint64_t(field.height()));
    EXPECT_EQ(progress.total.load(), std::uint64_t(field.height()));
    EXPECT_EQ(field.shape(), ws.Grid);
    return field;
}

} // namespace velmora::test
