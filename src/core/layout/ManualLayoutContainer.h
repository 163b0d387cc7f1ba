#pragma once
// A view that builds its children from a layout file of the bundle (an array of entries, each made
// as the kit class its "class" names, added in file order so later entries lie on top) and switches
// them all between their portrait and landscape frames. Its height always follows its children:
// the lowest bottom edge of their stored frames for its orientation. A missing or unreadable file
// gives no children; an entry of an unknown class is skipped with a log line. Main thread only.

#include <memory>
#include <string>

#include "core/layout/ManualLayoutView.h"
#include "platform/ui/View.h"

class ManualLayoutContainer : public platform::ui::View {
public:
    // initWithFrame:config: with a path relative to the bundle ("card_table_letters/iphone-bottomBar.plist").
    ManualLayoutContainer(const platform::ui::Rect& frame, const std::string& config);

    void setOrientation(platform::ui::InterfaceOrientation orientation);
    platform::ui::InterfaceOrientation orientation() const { return orientation_; }
    // The first child with the tag, or nullptr.
    ManualLayoutView* viewWithMLTag(int tag) const;
    // The lowest bottom edge and rightmost right edge of the children's stored frames for the
    // container's orientation; 0 without children.
    double maxHeight() const;
    double maxWidth() const;
    // Keeps the origin and width; the height becomes maxHeight().
    void setFrame(const platform::ui::Rect& frame) override;

    // The children that are layout views, in subview order.
    std::vector<ManualLayoutView*> layoutViews() const;

private:
    void load(const std::string& config);
    platform::ui::InterfaceOrientation orientation_ = platform::ui::kOrientationPortrait;
};
