#pragma once
// The view classes that a layout file may name in its "class" key: a fixed list of the kit's own
// kinds (ManualLayoutView, MLImageView, MLButtonView, MLCardView).

#include <memory>
#include <string>
#include <vector>

#include "core/layout/ManualLayoutView.h"

class ManualLayoutClassRegistry {
public:
    // A new view of the named class made from the entry; nullptr for a name that is not in the list.
    static std::shared_ptr<ManualLayoutView> create(const std::string& className, const platform::Value& entry);
};
