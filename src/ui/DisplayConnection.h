#pragma once

namespace velmora {

// Held while the application object connects to the display. Qt ends the process with abort()
// (and a core dump) when there is none; under this guard it prints
// "velmora: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)" and exits with status 1.
// Qt's other messages meanwhile are held back and passed on when the guard goes, so a failed
// start prints that one line only.
class DisplayConnectionGuard {
public:
    DisplayConnectionGuard();
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};

} // namespace velmora
