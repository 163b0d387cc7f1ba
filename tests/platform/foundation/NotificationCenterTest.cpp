/*
 * Registers observers on a local center, posts to them and reads counters that the handlers bump
 * by reference. The counters are checked right after post returns, so delivery has to be finished
 * by then. A registration ends either with its token or through an owner pointer, and the last two
 * tests end one during delivery, from inside the handler and from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/foundation/NotificationCenter.h"

using namespace platform;

TEST(NotificationCenter, DeliversByNameAndSender) {
    NotificationCenter center;
    int a = 0, b = 0, any = 0, all = 0;
    int senderA = 0, senderB = 0;
    auto t1 = center.addObserver("changed", &senderA, [&](const Notification& n) {
        EXPECT_EQ(n.object, &senderA);
        ++a;
    });
    auto t2 = center.addObserver("changed", &senderB, [&](const Notification&) { ++b; });
    auto t3 = center.addObserver("changed", nullptr, [&](const Notification& n) {
        ++any;
        if (n.object == nullptr) {
            EXPECT_EQ(n.userInfo["k"].asInt(), 1);
        }
    });
    auto t4 = center.addObserver("", nullptr, [&](const Notification&) { ++all; });
    center.post("changed", &senderA);
    center.post("changed", &senderB);
    // This is the one "changed" post without a sender, so the userInfo check in the third handler
    // runs here only. That handler sees all three "changed" posts, while a and b stay at 1.
    center.post("changed", nullptr, Value::dictionary({{"k", 1}}));
    center.post("other");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(any, 3);
    EXPECT_EQ(all, 4);
}

TEST(NotificationCenter, TokenAndOwnerRemoval) {
    NotificationCenter center;
    int count = 0;
    {
        // The token's lifetime is the registration: it dies at the closing brace, so the next post
        // no longer counts.
        auto token = center.addObserver("n", nullptr, [&](const Notification&) { ++count; });
        center.post("n");
    }
    center.post("n");
    EXPECT_EQ(count, 1);

    int owner = 0;
    center.addObserver(&owner, "n", nullptr, [&](const Notification&) { ++count; });
    center.addObserver(&owner, "m", nullptr, [&](const Notification&) { ++count; });
    // Removal by owner and name drops just the "m" registration. The post of "m" adds nothing and
    // "n" takes count from 1 to 2.
    center.removeObserver(&owner, "m");
    center.post("m");
    center.post("n");
    EXPECT_EQ(count, 2);
    center.removeObserver(&owner);
    center.post("n");
    EXPECT_EQ(count, 2);
}

TEST(NotificationCenter, RemovalInsideOwnHandlerDoesNotDeadlock) {
    NotificationCenter center;
    int count = 0;
    // Declared before the registration so that the handler can capture it and reset it while its
    // own delivery is running.
    ObserverToken token;
    token = center.addObserver("n", nullptr, [&](const Notification&) {
        ++count;
        token.reset();
    });
    center.post("n");
    center.post("n");
    EXPECT_EQ(count, 1);
}

TEST(NotificationCenter, RemovalWaitsForDeliveryOnAnotherThread) {
    NotificationCenter center;
    std::atomic<bool> inHandler{false}, handlerDone{false};
    auto token = std::make_unique<ObserverToken>(center.addObserver("slow", nullptr, [&](const Notification&) {
        inHandler = true;
        // Long enough that a reset which did not wait would come back with handlerDone still
        // false.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        handlerDone = true;
    }));
    std::thread poster([&] { center.post("slow"); });
    while (!inHandler) std::this_thread::yield();
    token.reset();  // must not return while the handler still runs
    EXPECT_TRUE(handlerDone);
    poster.join();
}
