/*
 * Connects the platform's timers and main-thread queue to Qt. Work from other threads reaches the
 * installing thread as queued calls on one dispatcher object, and a single-shot timer covers the
 * next due time. Before install(), wake and arm requests do nothing. Under the manual clock Qt
 * fires no timers; Clock::advance() does.
 */
#include "platform/foundation/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

namespace platform {

namespace {
QObject* gDispatcher = nullptr;
QTimer* gTimer = nullptr;
std::atomic<bool> gWakePending{false};

void armOnMain(double seconds) {
    if (!gTimer) return;
    if (seconds < 0) {
        gTimer->stop();
        return;
    }
    // Rounding up avoids waking before the timer is due: 0.0004 s becomes 1 ms. The cap of one day
    // keeps the milliseconds within int.
    gTimer->start(int(std::ceil(std::min(seconds, 86400.0) * 1000.0)));
}
}  // namespace

void EventLoop::install() {
    if (gDispatcher) return;
    gDispatcher = new QObject();
    gTimer = new QTimer(gDispatcher);
    gTimer->setSingleShot(true);
    gTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(gTimer, &QTimer::timeout, gDispatcher, [] {
        if (!Clock::isManual()) TimerScheduler::fireDue(Clock::now());
    });
}

void EventLoop::wake() {
    if (!gDispatcher) return;
    // Many wakes before the main thread gets round to it share one queued call.
    if (gWakePending.exchange(true)) return;
    QMetaObject::invokeMethod(
        gDispatcher,
        [] {
            // Cleared before the queue runs, so work added meanwhile can post a new wake instead
            // of being missed.
            gWakePending = false;
            MainThread::runPending();
        },
        Qt::QueuedConnection);
}

void EventLoop::armTimer(double seconds) {
    if (!gDispatcher) return;
    if (QThread::currentThread() == gDispatcher->thread()) {
        armOnMain(seconds);
    } else {
        QMetaObject::invokeMethod(
            gDispatcher, [] {
                // Recomputed on the main thread, because the delay passed in may be out of date by
                // the time this runs.
                double next = TimerScheduler::nextFireTime();
                armOnMain(next < 0 ? -1 : std::max(0.0, next - Clock::now()));
            },
            Qt::QueuedConnection);
    }
}

void EventLoop::processFor(double seconds) {
    QElapsedTimer t;
    t.start();
    // Runs at least once, even for zero seconds, and measures real time whichever clock is in use.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        MainThread::runPending();
        if (!Clock::isManual()) TimerScheduler::fireDue(Clock::now());
    } while (t.elapsed() < seconds * 1000.0);
}

void EventLoop::processPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MainThread::runPending();
    if (!Clock::isManual()) TimerScheduler::fireDue(Clock::now());
}

int EventLoop::run() { return QCoreApplication::exec(); }

}  // namespace platform
