#pragma once
// A segmented control drawn from pictures: a row of up to six buttons, one per title, on the left,
// middle and right segment backgrounds, exactly one of them selected, on a clear background. A tap
// on another segment selects it and tells the delegate. Interface files place it by its class name
// ("FGSegmentView", outlet "delegate"); its titles come from setItems. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

class FGSegmentViewDelegate;

class FGSegmentView : public platform::ui::View, public platform::ui::InterfaceConnectable {
public:
    static constexpr double kButtonHeight = 44;

    explicit FGSegmentView(const platform::ui::Rect& frame = {});

    // New buttons for the titles, laid out from the left; the first is selected.
    void setItems(const std::vector<std::string>& titles);
    // A segment's width in points for the view's current width.
    double buttonWidthForIndex(int index, int total) const;
    // Selects the segment without telling the delegate.
    void setSelectedIndex(int index);

    int segmentIndex() const { return segmentIndex_; }
    // Only stores the number; the buttons stay as they are.
    void setSegmentIndex(int index) { segmentIndex_ = index; }
    std::shared_ptr<FGSegmentViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<FGSegmentViewDelegate>& delegate) { delegate_ = delegate; }

    const std::vector<std::shared_ptr<platform::ui::Button>>& buttons() const { return buttons_; }

    bool setOutlet(const std::string& name, const Reference& object) override;
    // Clear, whatever colour the file gave.
    void awakeFromInterfaceFile() override;

private:
    void buttonPressed(platform::ui::Button& button);

    std::shared_ptr<platform::ui::ImageView> bg_;  // set by nothing
    std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
    int segmentIndex_ = 0;
    std::weak_ptr<FGSegmentViewDelegate> delegate_;
};
