/*
 * Reads an array of entries from a bundle file, has the class registry build a view for each one
 * and adds it as a subview. After that the container keeps no list of its own: orientation
 * switches, tag lookup and measuring go through layoutViews(), which filters the current subviews.
 */
#include "core/layout/ManualLayoutContainer.h"

#include <algorithm>

#include "core/layout/ManualLayoutClassRegistry.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

using namespace platform::ui;

ManualLayoutContainer::ManualLayoutContainer(const Rect& frame, const std::string& config) : View(frame) {
    load(config);
    // Comes after load because the height is computed from the children, which do not exist before
    // it.
    ManualLayoutContainer::setFrame(frame);
}

void ManualLayoutContainer::load(const std::string& config) {
    const std::string path = platform::Bundle::pathForResource(config);
    if (path.empty()) {
        platform::Log::line("ManualLayoutContainer: no layout file " + config);
        return;
    }
    std::string error;
    auto root = platform::PropertyList::readFile(path, &error);
    if (!root || !root->isArray()) {
        platform::Log::line("ManualLayoutContainer: " + config + " is no array of entries" +
                            (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    const auto& entries = root->asArray();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const std::string className = entry[kLayoutClassKey].asString();
        // An entry that is no dictionary never reaches a factory; it takes the same skip path as
        // an unknown name, and the rest of the file still loads.
        auto view = entry.isDictionary() ? ManualLayoutClassRegistry::create(className, entry) : nullptr;
        if (!view) {
            platform::Log::line("ManualLayoutContainer: " + config + ": entry " + std::to_string(i) +
                                " skipped, unknown view class \"" + className + "\"");
            continue;
        }
        addSubview(view);
    }
}

std::vector<ManualLayoutView*> ManualLayoutContainer::layoutViews() const {
    std::vector<ManualLayoutView*> views;
    for (const auto& child : subviews())
        if (auto* v = dynamic_cast<ManualLayoutView*>(child.get())) views.push_back(v);
    return views;
}

void ManualLayoutContainer::setOrientation(InterfaceOrientation orientation) {
    orientation_ = orientation;
    for (auto* v : layoutViews()) v->setOrientation(orientation);
}

ManualLayoutView* ManualLayoutContainer::viewWithMLTag(int tag) const {
    for (auto* v : layoutViews())
        if (v->mlTag() == tag) return v;
    return nullptr;
}

double ManualLayoutContainer::maxHeight() const {
    double most = 0;
    // Measures the stored frames, not where the children are now: bottom edges at 40 and 95 give
    // 95.
    for (auto* v : layoutViews()) most = std::max(most, v->frameForOrientation(orientation_).maxY());
    return most;
}

double ManualLayoutContainer::maxWidth() const {
    double most = 0;
    for (auto* v : layoutViews()) most = std::max(most, v->frameForOrientation(orientation_).maxX());
    return most;
}

void ManualLayoutContainer::setFrame(const Rect& frame) {
    // The height passed in is ignored: with children ending at 95, a request for 300 by 20 becomes
    // 300 by 95.
    View::setFrame(Rect(frame.x(), frame.y(), frame.width(), maxHeight()));
}
