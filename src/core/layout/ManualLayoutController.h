#pragma once
// The layout editor: a tinted pattern picture with pictures laid over it that the layout author drags
// to their places, one place per orientation; two fingers landing together on the background write
// the places as "config.plist" in the caches folder. No screen of the application opens it; see
// LayoutEditorLauncher.

#include <memory>
#include <string>
#include <vector>

#include "core/layout/DraggableView.h"
#include "core/layout/PatternBackground.h"
#include "platform/ui/ViewController.h"

class ManualLayoutController : public platform::ui::ViewController {
public:
    // initWithPortraintPattern:landscapePattern:images: with bundle picture names.
    ManualLayoutController(std::string portraitPattern, std::string landscapePattern, std::vector<std::string> images);

    static std::string configPath();  // where saveState writes

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;
    void correctForInterfaceOrientation(platform::ui::InterfaceOrientation orientation);
    // Writes every picture's entry, in subview order.
    void saveState();

    PatternBackground* container() const { return container_.get(); }
    std::vector<DraggableView*> draggableViews() const;

private:
    std::shared_ptr<PatternBackground> container_;
    std::string patternPortraitImagePath_, patternLandscapeImagePath_;
    std::vector<std::string> otherImagesPaths_;
};
