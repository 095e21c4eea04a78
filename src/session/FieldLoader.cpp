/*
 * Runs a load on its own thread and lets its owner poll for the result. Start creates a Job shared
 * by the loader and the thread; TakeFinished or Wait joins the thread and moves the outcome out.
 * Cancel only raises a flag and moves job and thread to retired_, where Reap joins them later, so
 * job_ stands for the current load alone.
 */
#include "FieldLoader.h"

#include <atomic>
#include <exception>
#include <new>

namespace velmora {

// Owned jointly with the thread, so it outlives the loader's own pointer after a cancel.
struct FieldLoader::Job {
    FieldProgress progress;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<bool> finished{false};
    FieldOutcome outcome; // written by the load's thread before finished is set
};

FieldLoader::~FieldLoader()
{
    Cancel();
    Reap(true);
}

FieldLoader& FieldLoader::operator=(const FieldLoader& other)
{
    if (this != &other)
        Cancel();
    return *this;
}

// Waits for this loader's threads first: assigning over a joinable std::thread, or destroying one,
// ends the program.
FieldLoader& FieldLoader::operator=(FieldLoader&& other) noexcept
{
    if (this != &other) {
        Cancel();
        Reap(true);
        job_ = std::move(other.job_);
        thread_ = std::move(other.thread_);
        retired_ = std::move(other.retired_);
    }
    return *this;
}

namespace {

// Turns exceptions into messages, since one leaving a thread's function would end the program.
FieldOutcome Attempt(const FieldLoader::Work& work, FieldProgress& progress)
{
    FieldOutcome outcome;
    try {
        outcome.field = std::make_shared<const HeightField>(work(progress));
    } catch (const std::bad_alloc&) {
        outcome.error = "Not enough memory for the height field";
    } catch (const std::exception& e) { // a cancelled load too: its outcome is never taken
        outcome.error = e.what();
    }
    return outcome;
}

} // namespace

FieldOutcome FieldLoader::RunHere(const Work& work)
{
    FieldProgress progress;
    return Attempt(work, progress);
}

void FieldLoader::Start(Work work)
{
    Cancel();
    Reap(false);
    job_ = std::make_shared<Job>();
    thread_ = std::thread([job = job_, work = std::move(work)] {
        job->outcome = Attempt(work, job->progress);
        // The release pairs with the acquire in TakeFinished, making the outcome visible before
        // the flag.
        job->finished.store(true, std::memory_order_release);
    });
}

// Work has to notice the flag itself; a load already finished is retired too and its outcome
// dropped.
void FieldLoader::Cancel()
{
    if (!job_)
        return;
    job_->progress.cancelled = true;
    retired_.emplace_back(std::move(job_), std::move(thread_));
    job_.reset();
}

double FieldLoader::Fraction() const
{
    if (!job_)
        return 0;
    const std::uint64_t total = job_->progress.total.load(std::memory_order_relaxed);
    // A total of 0 means the size is not known yet, and would divide by zero.
    return total == 0 ? 0.0 : double(job_->progress.done.load(std::memory_order_relaxed)) / double(total);
}

std::chrono::steady_clock::duration FieldLoader::Elapsed() const
{
    return job_ ? std::chrono::steady_clock::now() - job_->start : std::chrono::steady_clock::duration{};
}

std::optional<FieldOutcome> FieldLoader::TakeFinished()
{
    Reap(false);
    if (!job_ || !job_->finished.load(std::memory_order_acquire))
        return std::nullopt;
    thread_.join();
    FieldOutcome outcome = std::move(job_->outcome);
    job_.reset();
    return outcome;
}

std::optional<FieldOutcome> FieldLoader::Wait()
{
    if (!job_)
        return std::nullopt;
    // The join alone makes the outcome visible, so finished need not be read.
    thread_.join();
    FieldOutcome outcome = std::move(job_->outcome);
    job_.reset();
    return outcome;
}

// With all false, joins only threads that have finished, so it hardly blocks.
void FieldLoader::Reap(bool all)
{
    for (auto it = retired_.begin(); it != retired_.end();) {
        if (all || it->first->finished.load(std::memory_order_acquire)) {
            it->second.join();
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace velmora
