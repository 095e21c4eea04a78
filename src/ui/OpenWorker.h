#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace velmora {

struct FieldProgress;

// Runs the reading part of an open on a thread of its own. The window waits for it up to half
// a second, so a quick read ends before the handler returns, exactly as a read on the window's
// thread would; a slower one goes on while the window paints and answers, showing the busy
// pointer and how far the read has come, and its result is applied on the window's thread once
// it is read. Starting another read, or Cancel, drops the one under way: its cancel request is
// raised, so the readers stop within a few rows, and whatever it returns is thrown away; the
// previous map stays.
class OpenWorker : public QObject {
    Q_OBJECT
public:
    // Runs off the window's thread, called off by the request it is given; returns the step that
    // applies its result on the window's thread. Either may throw; the exception reaches the
    // caller of Apply.
    using Read = std::function<std::function<void()>(const FieldProgress& cancel)>;
    // Called on the window's thread with the read's result: calling `apply` applies it (or
    // throws the read's failure).
    using Done = std::function<void(const std::function<void()>& apply)>;

    static constexpr int kWaitMs = 500;

    explicit OpenWorker(QObject* parent = nullptr);
    ~OpenWorker() override;

    // Starts read of the file at `path` (its size measures the progress); done runs once it has
    // been read, before Start returns when that takes at most kWaitMs.
    void Start(const QString& path, Read read, Done done);
    void Cancel();
    bool busy() const { return job_ != nullptr; }

signals:
    // A read went on in the background (true), or ended or was dropped (false).
    void busyChanged(bool busy);
    // How much of the file the read has taken in, 0..100, while it runs in the background.
    void progress(int percent);

private:
    struct Job;
    void Poll();
    void Finish();

    std::shared_ptr<Job> job_;
    Done done_;
    QTimer* poll_ = nullptr;
};

} // namespace velmora
