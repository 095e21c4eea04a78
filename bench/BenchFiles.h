#pragma once

// What the benchmarks that read files share: files synced before anything is timed, and the
// timing loop of one reader over one file.

#include "model/Workspace.h"
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace velmora::bench {

// Written back to the disk now, so that no writeback runs beside the timed reads.
inline void Sync(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        throw std::runtime_error("cannot sync " + path);
    ::close(fd);
}

// Closes a file written through out and syncs it; throws when the writing failed.
inline void Finish(std::ofstream& out, const std::string& path)
{
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    Sync(path);
}

// load(ws, path) once per iteration, into one workspace, as the open command reads a map.
template <class Load>
void TimeLoads(benchmark::State& state, const std::string& path, Load load)
{
    Workspace ws;
    for (auto _ : state) {
        load(ws, path);
        benchmark::DoNotOptimize(ws.bmpHeight.scanLine(0));
    }
}

// The height field of `path` after its open, read again each iteration from the file the open kept.
inline void TimeFieldLoads(benchmark::State& state, const std::string& path)
{
    Workspace ws;
    std::shared_ptr<BinaryFile> file;
    LoadMapFile(ws, path, &file);
    for (auto _ : state) {
        FieldProgress progress;
        const HeightField field = LoadFieldFile(*file, GetMapFormat(path), progress);
        benchmark::DoNotOptimize(field.Row(0));
    }
}

} // namespace velmora::bench
