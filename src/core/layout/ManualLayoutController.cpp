/*
 * Lays draggable pictures over a background picture and writes their layout to a property list.
 * loadView builds the container and its children; an orientation change then swaps the background
 * picture and passes the orientation to each draggable view, and a save collects what those views
 * serialize.
 */
#include "core/layout/ManualLayoutController.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

using namespace platform::ui;

ManualLayoutController::ManualLayoutController(std::string portraitPattern, std::string landscapePattern,
                                               std::vector<std::string> images)
    : patternPortraitImagePath_(std::move(portraitPattern)),
      patternLandscapeImagePath_(std::move(landscapePattern)),
      otherImagesPaths_(std::move(images)) {}

std::string ManualLayoutController::configPath() {
    return platform::FileUtil::join(platform::Paths::caches(), "config.plist");
}

void ManualLayoutController::loadView() {
    // Starts with the portrait picture whatever the orientation; viewWillAppear puts the matching
    // one in place.
    container_ = std::make_shared<PatternBackground>(Image::named(patternPortraitImagePath_));
    container_->setBackgroundColor(Color::rgb(1, 0, 0));
    container_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    container_->setFrame(Screen::main().bounds());
    // shared_from_this works only when a shared_ptr already owns the controller, so one created on
    // the stack cannot load its view.
    container_->setTarget(std::static_pointer_cast<ManualLayoutController>(shared_from_this()),
                          &ManualLayoutController::saveState);
    for (const auto& name : otherImagesPaths_) {
        auto view = std::make_shared<DraggableView>(name);
        // Keeps a picture where it was placed when the container changes size.
        view->setAutoresizingMask(AutoresizingNone);
        container_->addSubview(view);
    }
    setView(container_);
}

std::vector<DraggableView*> ManualLayoutController::draggableViews() const {
    std::vector<DraggableView*> views;
    // There is no container before loadView has run; callers then get an empty list.
    if (!container_) return views;
    for (const auto& child : container_->subviews())
        if (auto* v = dynamic_cast<DraggableView*>(child.get())) views.push_back(v);
    return views;
}

void ManualLayoutController::viewWillAppear(bool) {
    const InterfaceOrientation orientation = interfaceOrientation();
    for (auto* v : draggableViews()) v->setCurrentOrientation(orientation);
    correctForInterfaceOrientation(orientation);
}

void ManualLayoutController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double) {
    correctForInterfaceOrientation(orientation);
}

void ManualLayoutController::correctForInterfaceOrientation(InterfaceOrientation orientation) {
    // The result is unused: the call is there to have the view loaded, since container_ stays null
    // until loadView has run.
    view();
    container_->setImage(
        Image::named(isPortrait(orientation) ? patternPortraitImagePath_ : patternLandscapeImagePath_));
    for (auto* v : draggableViews()) v->setCurrentOrientation(orientation);
}

void ManualLayoutController::saveState() {
    platform::Value entries = platform::Value::array();
    for (auto* v : draggableViews()) entries.append(v->serialize());
    const std::string path = configPath();
    std::string error;
    // A failed write is only logged; the pictures stay as they are, so the save can be tried
    // again.
    if (!platform::PropertyList::writeFile(path, entries, platform::PropertyList::Format::Xml, &error)) {
        platform::Log::line("Layout editor: could not write " + path + ": " + error);
        return;
    }
    platform::Log::line("Layout editor: wrote " + std::to_string(entries.size()) + " entries to " + path);
}
