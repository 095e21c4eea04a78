// The open worker: a quick read ends before Start returns; a slow one goes on while the event
// loop runs, and its result is applied on the window's thread; a second read or Cancel drops
// the one under way; a failure reaches the step that applies the result.
#include "OpenWorker.h"

#include "model/HeightField.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace velmora;

namespace {

// A read that waits until the test lets it end.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    // Guarded by mutex. Open sets it and nothing clears it, so a Wait that comes after Open
    // returns at once.
    bool open = false;

    void Open()
    {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(mutex);
        // The predicate lets the two calls come in either order: with Open first the flag is
        // already true and nothing blocks. It also sends a spurious wake-up back to waiting.
        opened.wait(lock, [&] { return open; });
    }
};

// Counts the results applied, and on which thread.
struct Results {
    int applied = 0;
    int value = 0;
    QThread* thread = nullptr;
};

// Works in two stages: the outer closure is the read and may block at the gate, the inner one is
// its result and records nothing until called. A null gate lets the read end at once. The
// shared_ptr keeps the gate alive for a read still waiting; results is held by reference, so it
// must outlive the call of the inner closure.
OpenWorker::Read ReadGiving(int value, std::shared_ptr<Gate> gate, Results& results)
{
    return [value, gate, &results](const FieldProgress&) -> std::function<void()> {
        if (gate)
            gate->Wait();
        return [value, &results] {
            ++results.applied;
            results.value = value;
            results.thread = QThread::currentThread();
        };
    };
}

OpenWorker::Done Apply()
{
    return [](const std::function<void()>& apply) { apply(); };
}

} // namespace

class OpenWorkerTest : public QObject {
    Q_OBJECT
private slots:
    void quickReadEndsBeforeStartReturns()
    {
        OpenWorker worker;
        QSignalSpy busy(&worker, &OpenWorker::busyChanged);
        Results results;
        // The checks below follow without running the event loop, so a result delivered only
        // through the loop would fail them.
        worker.Start(QString(), ReadGiving(7, nullptr, results), Apply());
        QCOMPARE(results.applied, 1);
        QCOMPARE(results.value, 7);
        QCOMPARE(results.thread, QThread::currentThread());
        QVERIFY(!worker.busy());
        QCOMPARE(busy.count(), 0); // never went to the background
    }

    void slowReadGoesOnWhileTheLoopRuns()
    {
        OpenWorker worker;
        QSignalSpy busy(&worker, &OpenWorker::busyChanged);
        auto gate = std::make_shared<Gate>();
        Results results;
        worker.Start(QString(), ReadGiving(8, gate, results), Apply());
        QCOMPARE(results.applied, 0);
        QVERIFY(worker.busy());
        QCOMPARE(busy.count(), 1);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        bool ticked = false; // the event loop runs meanwhile
        // The timer needs this thread's event loop, which QTRY_VERIFY runs while it waits. The
        // gate is still shut, so the read cannot have ended by then.
        QTimer::singleShot(10, [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QCOMPARE(results.applied, 0);
        gate->Open();
        QTRY_COMPARE(results.applied, 1);
        QCOMPARE(results.value, 8);
        QCOMPARE(results.thread, QThread::currentThread());
        QVERIFY(!worker.busy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
    }

    void cancelDropsTheResult()
    {
        OpenWorker worker;
        QSignalSpy busy(&worker, &OpenWorker::busyChanged);
        auto gate = std::make_shared<Gate>();
        Results results;
        auto calledOff = std::make_shared<std::atomic<bool>>(false);
        const OpenWorker::Read read = ReadGiving(9, gate, results);
        // The wrapper notes the cancel flag once the gate has let the read go, then still returns
        // a result. So it is the worker that has to drop it, not the read that withholds it.
        worker.Start(QString(), [read, calledOff](const FieldProgress& cancel) {
            auto apply = read(cancel);
            *calledOff = cancel.cancelled.load(); // what a reader's next row would see
            return apply;
        }, Apply());
        worker.Cancel();
        QVERIFY(!worker.busy());
        QCOMPARE(busy.count(), 2);
        gate->Open();
        QTRY_VERIFY(calledOff->load());
        // Runs the event loop for three fifths of kWaitMs, so that a result wrongly queued for
        // this thread would be applied and counted before the check.
        QTest::qWait(3 * OpenWorker::kWaitMs / 5);
        QCOMPARE(results.applied, 0);
    }

    void secondReadDropsTheFirst()
    {
        OpenWorker worker;
        auto first = std::make_shared<Gate>(), second = std::make_shared<Gate>();
        Results results;
        worker.Start(QString(), ReadGiving(1, first, results), Apply());
        worker.Start(QString(), ReadGiving(2, second, results), Apply());
        // The first read ends while the second is still held, so anything applied during the wait
        // could only be the first one's result.
        first->Open();
        QTest::qWait(200);
        QCOMPARE(results.applied, 0);
        second->Open();
        QTRY_COMPARE(results.applied, 1);
        QCOMPARE(results.value, 2);
        QTest::qWait(200);
        QCOMPARE(results.applied, 1);
    }

    void failureReachesTheApplyingStep()
    {
        OpenWorker worker;
        QString caught;
        // The read throws instead of returning a step. The exception has to come out of apply() on
        // the caller's side, where the lambda below catches it.
        worker.Start(QString(), [](const FieldProgress&) -> std::function<void()> { throw std::runtime_error("refused"); },
                     [&](const std::function<void()>& apply) {
                         try {
                             apply();
                         } catch (const std::exception& e) {
                             caught = e.what();
                         }
                     });
        QCOMPARE(caught, QStringLiteral("refused"));
    }
};

QTEST_MAIN(OpenWorkerTest)
#include "OpenWorkerTest.moc"
