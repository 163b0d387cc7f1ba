#pragma once
// The operations of a screen that texts may name: a layout file's button names the operation it runs
// ("goBack:"), a setting names what a tap does ("goNext:"). Each screen keeps one fixed table of its
// own; a name that is not in it runs nothing and leaves a log line.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/base/TargetAction.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

template <class T, class Sender = platform::ui::View*>
class SelectorTable {
public:
    using Method = void (T::*)(Sender);

    SelectorTable(std::initializer_list<std::pair<const std::string, Method>> entries) : methods_(entries) {}

    // nullptr for a name that is not in the table.
    Method find(const std::string& name) const {
        auto it = methods_.find(name);
        return it == methods_.end() ? nullptr : it->second;
    }

    // Runs the named operation of the target; answers whether the name was known.
    bool perform(T& target, const std::string& name, Sender sender) const {
        Method m = known(name);
        if (m) (target.*m)(sender);
        return m != nullptr;
    }

    // The named operation of a target that is not kept alive; an empty one for an unknown name.
    TargetAction<Sender> action(const std::shared_ptr<T>& target, const std::string& name) const {
        Method m = known(name);
        return m ? TargetAction<Sender>(target, m) : TargetAction<Sender>();
    }

    // Registers the named operation for the control's events, the control as sender.
    bool connect(platform::ui::Control& control, const std::shared_ptr<T>& target, const std::string& name,
                 unsigned events) const {
        auto bound = action(target, name);
        if (!bound.isSet()) return false;
        control.addTarget(target.get(), [bound](platform::ui::Control& sender) { bound.send(&sender); }, events);
        return true;
    }

private:
    Method known(const std::string& name) const {
        Method m = find(name);
        if (!m) platform::Log::line("No operation \"" + name + "\" on this screen");
        return m;
    }

    std::map<std::string, Method> methods_;
};
