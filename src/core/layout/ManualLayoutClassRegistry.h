#pragma once
// The view classes that a layout file may name in its "class" key: a fixed list of the kit's own
// kinds (ManualLayoutView, MLImageView, MLButtonView, MLCardView) and of the kinds that libraries
// above the kit register from code at start-up (the menu's buttons). A file can name only these.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "core/layout/ManualLayoutView.h"

class ManualLayoutClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<ManualLayoutView>(const platform::Value&)>;

    // A new view of the named class made from the entry; nullptr for a name that is not in the list.
    static std::shared_ptr<ManualLayoutView> create(const std::string& className, const platform::Value& entry);

    // Before any layout file names the class; a name registered again gets the new factory.
    static void registerClass(const std::string& className, Factory factory);
    template <class T>
    static void registerClass(const std::string& className) {
        registerClass(className, factory<T>());
    }

    // Makes a T from the entry.
    template <class T>
    static Factory factory() {
        return [](const platform::Value& entry) { return std::make_shared<T>(entry); };
    }
};
