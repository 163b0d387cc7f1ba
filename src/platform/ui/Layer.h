#pragma once
// What a view shows besides its content: the point it turns and scales about, a border, rounded
// corners, and keyed animations. Every view has one (View::layer()); it lives as long as its view.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class BasicAnimation;
class View;

enum EdgeAntialiasing : unsigned {
    EdgeAntialiasingLeft = 1u << 0,
    EdgeAntialiasingRight = 1u << 1,
    EdgeAntialiasingBottom = 1u << 2,
    EdgeAntialiasingTop = 1u << 3,
};

class Layer {
public:
    explicit Layer(View& view);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // In unit coordinates of the bounds, (0.5, 0.5) by default. The view's centre is where this point
    // lies in the superview, so a new anchor point moves the view and keeps its centre.
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(const Point& anchor);
    // Drawn inside the bounds, over the content and the subviews.
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    // Rounds the background and the border; clipping views clip to the rounded shape.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // Which edges are smoothed when the view is turned; every edge is drawn smooth, so this is kept
    // only to be read back.
    unsigned edgeAntialiasingMask() const { return edgeMask_; }
    void setEdgeAntialiasingMask(unsigned mask) { edgeMask_ = mask; }

    // Adds a copy that starts now, replacing the one under the same key (which then stops unfinished).
    void addAnimation(const BasicAnimation& animation, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    // The animation under a key, or nullptr.
    const BasicAnimation* animation(const std::string& key) const;
    std::vector<std::string> animationKeys() const;

    View& view() const { return view_; }

    struct Animations;
    Animations& animations() const { return *animations_; }

private:
    void changed();
    View& view_;
    Point anchor_{0.5, 0.5};
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    double cornerRadius_ = 0;
    unsigned edgeMask_ = EdgeAntialiasingLeft | EdgeAntialiasingRight | EdgeAntialiasingBottom | EdgeAntialiasingTop;
    std::unique_ptr<Animations> animations_;
};

}  // namespace platform::ui
