/*
 * Builds a panel whose views come from an interface file and lays one tap-catching view over them.
 * The constructor makes the catcher first. While the file loads, setOutlet stores a weak reference
 * for a name it knows, and awakeFromInterfaceFile then raises the catcher above the loaded views.
 * A tap runs the action held by the catcher.
 */
#include "games/VictoryLabel.h"

#include <map>

#include "core/touch/TapRecognizingView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

VictoryLabel::VictoryLabel(const Rect& frame) : View(frame) {
    // The catcher's frame is in the panel's own coordinates, so it starts at (0, 0) wherever the
    // panel lies.
    tapRecognizer_ = std::make_shared<TapRecognizingView>(Rect(0, 0, frame.width(), frame.height()));
    addSubview(tapRecognizer_);
}

VictoryLabel::~VictoryLabel() = default;

void VictoryLabel::setFrame(const Rect& frame) {
    View::setFrame(frame);
    // A panel moved to (20, 30) with size 200 by 100 gives the catcher (0, 0, 200, 100).
    if (tapRecognizer_) tapRecognizer_->setFrame(Rect(0, 0, frame.width(), frame.height()));
}

void VictoryLabel::setTapAction(std::function<void()> action) { tapRecognizer_->setTapAction(std::move(action)); }

// The catcher was added in the constructor, so views added later would lie above it and could take
// the taps.
void VictoryLabel::awakeFromInterfaceFile() { bringSubviewToFront(tapRecognizer_.get()); }

bool VictoryLabel::setOutlet(const std::string& name, const Reference& object) {
    // Outlet names map to pointers to members. The tables are static, built at the first call and
    // shared by all panels; this->* picks the field of this panel.
    static const std::map<std::string, std::weak_ptr<ImageView> VictoryLabel::*> images = {
        {"victoryLabel", &VictoryLabel::victoryLabel_}, {"clockIcon", &VictoryLabel::clockIcon_},
        {"bonusTimeIcon", &VictoryLabel::bonusTimeIcon_}, {"bonusAimIcon", &VictoryLabel::bonusAimIcon_},
        {"summaryIcon", &VictoryLabel::summaryIcon_},   {"recordIcon", &VictoryLabel::recordIcon_},
    };
    static const std::map<std::string, std::weak_ptr<Label> VictoryLabel::*> labels = {
        {"timeLabel", &VictoryLabel::timeLabel_},       {"timeBonusLabel", &VictoryLabel::timeBonusLabel_},
        {"aimBonusLabel", &VictoryLabel::aimBonusLabel_}, {"summaryLabel", &VictoryLabel::summaryLabel_},
        {"time", &VictoryLabel::time_},                 {"timeBonus", &VictoryLabel::timeBonus_},
        {"aimBonus", &VictoryLabel::aimBonus_},         {"totalBonus", &VictoryLabel::totalBonus_},
        {"record", &VictoryLabel::record_},             {"topLabel", &VictoryLabel::topLabel_},
        {"recordLabel", &VictoryLabel::recordLabel_},
    };
    if (auto it = images.find(name); it != images.end()) {
        // The name alone decides the result: true is returned whatever the conversion gives.
        this->*(it->second) = object.as<ImageView>();
        return true;
    }
    if (auto it = labels.find(name); it != labels.end()) {
        this->*(it->second) = object.as<Label>();
        return true;
    }
    if (name == "delimeter") {
        delimeter_ = object.as<View>();
        return true;
    }
    // An unknown name gives false.
    return name == "background";
}
