#pragma once

#include "model/HeightField.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// How a field load ended: the field, or the failure's message.
struct FieldOutcome {
    std::shared_ptr<const HeightField> field;
    std::string error;
};

// Loads one height field at a time on a thread of its own. Starting a load calls off the one
// running, whose outcome is then never seen; nothing here waits for a called-off load to stop.
// A load belongs to one owner: a copy of a loader is an idle loader.
class FieldLoader {
public:
    using Work = std::function<HeightField(FieldProgress& progress)>;

    FieldLoader() = default;
    ~FieldLoader(); // calls off the running load and waits for every thread
    FieldLoader(const FieldLoader&) : FieldLoader() {}
    FieldLoader& operator=(const FieldLoader& other);
    FieldLoader(FieldLoader&&) noexcept = default;
    FieldLoader& operator=(FieldLoader&& other) noexcept;

    void Start(Work work);
    void Cancel();
    bool Running() const { return job_ != nullptr; }

    // The running load's share done (0..1) and how long it has run.
    double Fraction() const;
    std::chrono::steady_clock::duration Elapsed() const;

    // The running load's outcome once it has ended (the loader is then idle); none before.
    std::optional<FieldOutcome> TakeFinished();
    // Waits for the running load to end and takes its outcome; none when idle.
    std::optional<FieldOutcome> Wait();

    // Runs work on the calling thread, for a caller with nothing else to do meanwhile.
    static FieldOutcome RunHere(const Work& work);

private:
    struct Job;
    void Reap(bool all);

    std::shared_ptr<Job> job_;
    std::thread thread_;
    // Called-off loads still running, joined once they end.
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> retired_;
};

} // namespace velmora
