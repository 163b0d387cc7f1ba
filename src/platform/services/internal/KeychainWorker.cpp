/*
 * Runs keyring jobs on one lazily started thread while the callers block. run registers a Pending,
 * queues startJob to the thread and waits on the Pending's condition; the job's finished signal,
 * the caller's timeout or shutdown supplies the outcome through finish, and the first of them
 * wins. The state's mutex guards the thread, the ended flag and the set of jobs in flight, while
 * each Pending has a mutex of its own. The two are never held together, and new code must keep it
 * so.
 */
#include "platform/services/internal/KeychainWorker.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

namespace platform::services::internal {

namespace {

using Outcome = KeychainWorker::Outcome;

// One job's meeting point between the waiting caller and the keyring thread. It is held by shared
// pointer because a job may finish long after its caller gave up.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    Outcome outcome;
};

struct State {
    std::mutex mutex;
    QThread* thread = nullptr;   // never deleted: the process keeps its one keyring thread object
    QObject* context = nullptr;  // lives on the thread; queued calls run there
    bool ended = false;
    // The jobs that shutdown has to answer; finish takes each one out.
    std::set<std::shared_ptr<Pending>> inFlight;
};

// Never destroyed, so it can still be used while the process is ending.
State& state() {
    static auto* s = new State;
    return *s;
}

// Settles a job once; later outcomes are dropped. It takes both mutexes, one after the other, so
// the caller must hold neither.
void finish(const std::shared_ptr<Pending>& pending, Outcome outcome) {
    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        if (pending->finished) return;
        pending->finished = true;
        pending->outcome = std::move(outcome);
    }
    pending->changed.notify_all();
    std::lock_guard<std::mutex> lock(state().mutex);
    state().inFlight.erase(pending);
}

QString qtString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// On the keyring thread.
void startJob(KeychainWorker::Operation operation, const QString& service, const QString& key, const QByteArray& data,
              std::shared_ptr<Pending> pending) {
    QKeychain::Job* job = nullptr;
    switch (operation) {
        case KeychainWorker::Operation::Read: job = new QKeychain::ReadPasswordJob(service); break;
        case KeychainWorker::Operation::Write: {
            auto* write = new QKeychain::WritePasswordJob(service);
            write->setBinaryData(data);
            job = write;
            break;
        }
        case KeychainWorker::Operation::Delete: job = new QKeychain::DeletePasswordJob(service); break;
    }
    job->setKey(key);
    job->setInsecureFallback(false);  // never a plain-text file
    QObject::connect(job, &QKeychain::Job::finished, job, [operation, pending](QKeychain::Job* done) {
        Outcome outcome;
        switch (done->error()) {
            case QKeychain::NoError:
                outcome.kind = Outcome::Kind::Done;
                // Only a read carries data back, and the operation is what makes the cast to
                // ReadPasswordJob valid.
                if (operation == KeychainWorker::Operation::Read)
                    outcome.data = static_cast<QKeychain::ReadPasswordJob*>(done)->binaryData().toStdString();
                break;
            case QKeychain::EntryNotFound: outcome.kind = Outcome::Kind::NotFound; break;
            default:
                outcome.kind = Outcome::Kind::Failed;
                outcome.error = done->errorString().toStdString();
                if (outcome.error.empty()) outcome.error = "keyring error " + std::to_string(int(done->error()));
                break;
        }
        finish(pending, std::move(outcome));
    });
    job->start();  // the job deletes itself once it has finished
}

}  // namespace

Outcome KeychainWorker::run(Operation operation, const std::string& service, const std::string& key,
                            const std::string& data, double waitSeconds) {
    auto pending = std::make_shared<Pending>();
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        if (s.ended) return {Outcome::Kind::NoAnswer, {}, "the keyring's thread has ended"};
        if (!s.thread) {
            s.thread = new QThread;
            s.thread->setObjectName("keyring");
            s.context = new QObject;
            // Moved before the thread starts; calls queued to the context wait until the event
            // loop runs.
            s.context->moveToThread(s.thread);
            s.thread->start();
            // Ends the thread before Qt goes away, however the process ends its Qt application.
            qAddPostRoutine(&KeychainWorker::shutdown);
        }
        // Inserted under the same lock as the check of ended: a shutdown either comes first and is
        // seen above, or finds this job in the set and answers it.
        s.inFlight.insert(pending);
        // The lambda owns copies of the strings and the data, because run may time out and return
        // before the thread gets to it.
        QMetaObject::invokeMethod(
            s.context,
            [operation, service = qtString(service), key = qtString(key), bytes = QByteArray(data.data(), qsizetype(data.size())),
             pending] { startJob(operation, service, key, bytes, pending); },
            Qt::QueuedConnection);
    }
    std::unique_lock<std::mutex> lock(pending->mutex);
    auto limit = std::chrono::duration<double>(waitSeconds);
    // The predicate covers a job that finished before the wait began as well as spurious wake-ups.
    if (!pending->changed.wait_for(lock, limit, [&] { return pending->finished; })) {
        // finish locks this mutex itself. Should the job finish in the gap, its real outcome
        // stands and NoAnswer is dropped.
        lock.unlock();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", waitSeconds);
        finish(pending, {Outcome::Kind::NoAnswer, {}, std::string("no answer within ") + seconds + " s"});
        lock.lock();
    }
    return pending->outcome;
}

void KeychainWorker::shutdown() {
    QThread* thread = nullptr;
    std::set<std::shared_ptr<Pending>> waiting;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        // A second call does nothing, as when the post routine follows an explicit shutdown.
        if (s.ended) return;
        s.ended = true;
        thread = s.thread;
        // Swapped out so that finish, which locks the state's mutex, can run after the lock is
        // released.
        waiting.swap(s.inFlight);
    }
    for (const auto& pending : waiting) finish(pending, {Outcome::Kind::NoAnswer, {}, "the keyring's thread has ended"});
    if (!thread) return;
    // Also done without the lock: a job finishing now needs the state's mutex, and waiting for the
    // thread while holding it would block both.
    thread->quit();
    thread->wait(QDeadlineTimer(5000));  // its jobs are asynchronous: the loop ends at once
}

}  // namespace platform::services::internal
