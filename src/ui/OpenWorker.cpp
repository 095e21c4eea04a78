#include "OpenWorker.h"

#include "model/HeightField.h"

#include <QFile>
#include <QTimer>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

// What the reading thread and the window share; the thread holds it until it ends, so a
// dropped job outlives the worker safely.
struct OpenWorker::Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::function<void()> apply;
    std::exception_ptr failure;
    std::atomic<long> thread{0}; // the reading thread's id, for its read counter
    std::uint64_t bytes = 0;     // the file's size
    FieldProgress cancel;        // raised when the job is dropped
};

namespace {

// Bytes the thread has read so far, as the kernel counts them for it (every reader reads through
// read calls, so this is how far into the file it has come); 0 when it cannot tell.
std::uint64_t BytesReadBy(long thread)
{
    std::ifstream io("/proc/self/task/" + std::to_string(thread) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

} // namespace

OpenWorker::OpenWorker(QObject* parent) : QObject(parent), poll_(new QTimer(this))
{
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &OpenWorker::Poll);
}

OpenWorker::~OpenWorker() = default;

void OpenWorker::Start(const QString& path, Read read, Done done)
{
    Cancel();
    auto job = std::make_shared<Job>();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        job->bytes = std::uint64_t(st.st_size);
    std::thread([job, read = std::move(read)] {
        job->thread = long(::syscall(SYS_gettid));
        std::function<void()> apply;
        std::exception_ptr failure;
        try {
            apply = read(job->cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(job->mutex);
        job->apply = std::move(apply);
        job->failure = failure;
        job->done = true;
        job->finished.notify_all();
    }).detach();
    job_ = job;
    done_ = std::move(done);
    {
        std::unique_lock lock(job->mutex);
        if (job->finished.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return job->done; })) {
            lock.unlock();
            Finish();
            return;
        }
    }
    poll_->start();
    emit busyChanged(true);
    emit progress(0);
}

void OpenWorker::Cancel()
{
    if (!job_)
        return;
    const bool background = poll_->isActive();
    poll_->stop();
    job_->cancel.cancelled = true;
    job_.reset();
    done_ = nullptr;
    if (background)
        emit busyChanged(false);
}

void OpenWorker::Poll()
{
    if (!job_)
        return;
    bool done;
    {
        std::lock_guard lock(job_->mutex);
        done = job_->done;
    }
    if (!done) {
        const long thread = job_->thread;
        if (thread != 0 && job_->bytes > 0)
            emit progress(int(std::min<std::uint64_t>(99, BytesReadBy(thread) * 100 / job_->bytes)));
        return;
    }
    poll_->stop();
    emit busyChanged(false);
    Finish();
}

void OpenWorker::Finish()
{
    // Taken out first: what done does may start the next read.
    const std::shared_ptr<Job> job = std::move(job_);
    const Done done = std::move(done_);
    done_ = nullptr;
    done([&] {
        if (job->failure)
            std::rethrow_exception(job->failure);
        job->apply();
    });
}

} // namespace velmora
