#pragma once

// What every fuzz target shares: a folder of its own for the input files, and the promise of the
// readers that a refused file leaves the workspace exactly as it was. (A write into the folder
// that fails throws past the target: the harness itself failed, and libFuzzer stops.)

#include "model/Workspace.h"
#include "support/FilledWorkspace.h"
#include "support/TempDir.h"

#include <span>

namespace velmora::fuzz {

// One folder for all inputs of a run, removed at exit; libFuzzer calls the target from one thread.
inline const test::TempDir& Scratch()
{
    static const test::TempDir folder("fuzz");
    return folder;
}

// Everything but the height image and the header, which a reader never touches.
inline bool SameExceptHeights(const Workspace& a, const Workspace& b)
{
    return a.bmpRelief == b.bmpRelief && a.bmpDisplay == b.bmpDisplay && a.ptLineStart == b.ptLineStart
        && a.ptLineEnd == b.ptLineEnd && a.ptMarker == b.ptMarker && a.Samples == b.Samples
        && a.SampleCount == b.SampleCount && a.ReliefFactor == b.ReliefFactor && a.Dragging == b.Dragging
        && a.DragButton == b.DragButton && a.Marker == b.Marker;
}

inline bool SameWorkspace(const Workspace& a, const Workspace& b)
{
    return a.Header == b.Header && a.bmpHeight == b.bmpHeight && SameExceptHeights(a, b);
}

} // namespace velmora::fuzz
