#include "RemovedOnSignal.h"

#include "model/Error.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace velmora {

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler sees no objects, only process-wide state: this table is the one place it
// looks, read without locks. A run names at most a few files at once.
constexpr int kSlots = 64;
std::array<std::atomic<const char*>, kSlots> g_pending{};

extern "C" void RemovePendingAndEnd(int signal)
{
    for (const std::atomic<const char*>& slot : g_pending)
        if (const char* name = slot.load())
            ::unlink(name);
    // SA_RESETHAND put the default action back; the raised signal ends the process once this returns.
    ::raise(signal);
}

void InstallHandlersOnce()
{
    static const bool installed = [] {
        for (const int signal : kSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
                current.sa_handler != SIG_DFL)
                continue;
            struct sigaction ours {};
            ours.sa_handler = RemovePendingAndEnd;
            ::sigemptyset(&ours.sa_mask);
            for (const int other : kSignals)
                ::sigaddset(&ours.sa_mask, other);
            ours.sa_flags = SA_RESETHAND;
            ::sigaction(signal, &ours, nullptr);
        }
        return true;
    }();
    (void)installed;
}

} // namespace

RemovedOnSignal::RemovedOnSignal(std::string path) : path_(std::move(path)), slot_(-1)
{
    InstallHandlersOnce();
    for (int i = 0; i < kSlots && slot_ < 0; ++i) {
        const char* empty = nullptr;
        if (g_pending[std::size_t(i)].compare_exchange_strong(empty, path_.c_str()))
            slot_ = i;
    }
    if (slot_ < 0)
        throw Error("too many files are being written at once");
}

RemovedOnSignal::~RemovedOnSignal()
{
    g_pending[std::size_t(slot_)].store(nullptr);
}

} // namespace velmora
