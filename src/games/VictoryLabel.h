#pragma once
// The memory games' victory panel: the time, the two bonuses, the total and the level's record, laid
// out in an interface file (see VictoryLabelFactory). A transparent tap catcher lies over the whole
// panel; a tap on it goes to the target. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/View.h"

class TapRecognizingView;

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

class VictoryLabel : public platform::ui::View, public platform::ui::InterfaceConnectable {
public:
    explicit VictoryLabel(const platform::ui::Rect& frame = {});
    ~VictoryLabel() override;

    // The target is not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        setTapAction([weak, action] {
            if (auto t = weak.lock()) ((*t).*action)();
        });
    }

    // The tap catcher always covers the panel.
    void setFrame(const platform::ui::Rect& frame) override;

    // The outlets the file fills; none is kept alive by the panel (its view tree holds them).
    // "background" is accepted and never used.
    std::shared_ptr<platform::ui::ImageView> victoryLabel() const { return victoryLabel_.lock(); }
    std::shared_ptr<platform::ui::ImageView> clockIcon() const { return clockIcon_.lock(); }
    std::shared_ptr<platform::ui::ImageView> bonusTimeIcon() const { return bonusTimeIcon_.lock(); }
    std::shared_ptr<platform::ui::ImageView> bonusAimIcon() const { return bonusAimIcon_.lock(); }
    std::shared_ptr<platform::ui::View> delimeter() const { return delimeter_.lock(); }
    std::shared_ptr<platform::ui::ImageView> summaryIcon() const { return summaryIcon_.lock(); }
    std::shared_ptr<platform::ui::ImageView> recordIcon() const { return recordIcon_.lock(); }
    std::shared_ptr<platform::ui::Label> timeLabel() const { return timeLabel_.lock(); }
    std::shared_ptr<platform::ui::Label> timeBonusLabel() const { return timeBonusLabel_.lock(); }
    std::shared_ptr<platform::ui::Label> aimBonusLabel() const { return aimBonusLabel_.lock(); }
    std::shared_ptr<platform::ui::Label> summaryLabel() const { return summaryLabel_.lock(); }
    std::shared_ptr<platform::ui::Label> time() const { return time_.lock(); }
    std::shared_ptr<platform::ui::Label> timeBonus() const { return timeBonus_.lock(); }
    std::shared_ptr<platform::ui::Label> aimBonus() const { return aimBonus_.lock(); }
    std::shared_ptr<platform::ui::Label> totalBonus() const { return totalBonus_.lock(); }
    std::shared_ptr<platform::ui::Label> record() const { return record_.lock(); }
    std::shared_ptr<platform::ui::Label> topLabel() const { return topLabel_.lock(); }
    std::shared_ptr<platform::ui::Label> recordLabel() const { return recordLabel_.lock(); }
    const std::shared_ptr<TapRecognizingView>& tapRecognizer() const { return tapRecognizer_; }

    bool setOutlet(const std::string& name, const Reference& object) override;
    // The tap catcher goes on top of the file's views.
    void awakeFromInterfaceFile() override;

private:
    void setTapAction(std::function<void()> action);

    std::weak_ptr<platform::ui::ImageView> victoryLabel_, clockIcon_, bonusTimeIcon_, bonusAimIcon_, summaryIcon_,
        recordIcon_;
    std::weak_ptr<platform::ui::View> delimeter_;
    std::weak_ptr<platform::ui::Label> timeLabel_, timeBonusLabel_, aimBonusLabel_, summaryLabel_, time_, timeBonus_,
        aimBonus_, totalBonus_, record_, topLabel_, recordLabel_;
    std::shared_ptr<TapRecognizingView> tapRecognizer_;
};
