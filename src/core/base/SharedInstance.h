#pragma once
// The shared services' singleton pattern: created on first use under a lock on the class, never
// destroyed. The instance is recorded before its initialisation runs, so a call from inside that
// initialisation, on the same thread, answers the instance still being initialised; other threads
// wait until it is done.

#include <mutex>

template <class T>
class SharedInstance {
public:
    // create() gives a new T; init(T&) loads it.
    template <class Create, class Init>
    static T& get(Create create, Init init) {
        std::lock_guard<std::recursive_mutex> lock(classLock());
        if (!instance()) {
            instance() = create();
            init(*instance());
        }
        return *instance();
    }

    // The instance, or null before the first get(); never creates it.
    static T* existing() {
        std::lock_guard<std::recursive_mutex> lock(classLock());
        return instance();
    }

    // Tests only: the next get() creates a new instance.
    static void forget() {
        std::lock_guard<std::recursive_mutex> lock(classLock());
        delete instance();
        instance() = nullptr;
    }

    static std::recursive_mutex& classLock() {
        static auto* m = new std::recursive_mutex;
        return *m;
    }

private:
    static T*& instance() {
        static T* p = nullptr;
        return p;
    }
};
