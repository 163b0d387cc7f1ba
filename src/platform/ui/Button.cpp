/*
 * Shows a background, a picture and a title chosen by the control's state. Setters store a value
 * per state, then update() picks what fits the current state, fills the three subviews and asks
 * for a layout. layoutSubviews() then places picture and title as one group inside the insets. A
 * state change takes the same path through update(), so the subviews hold only derived content and
 * the per-state tables are the source.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/internal/ControlArt.h"

namespace platform::ui {

// Tries the exact combination first, then its single parts in the order highlighted, selected,
// disabled, and last the normal value. With values for Selected and Disabled only, the state
// Selected | Disabled gives the Selected one. The answer is null when not even a normal value is
// set.
template <typename T>
const T* Button::PerState<T>::find(unsigned state) const {
    auto at = [&](unsigned s) -> const T* {
        auto it = values.find(s);
        return it == values.end() ? nullptr : &it->second;
    };
    if (const T* v = at(state)) return v;
    for (unsigned part : {unsigned(ControlStateHighlighted), unsigned(ControlStateSelected), unsigned(ControlStateDisabled)})
        if (state & part)
            if (const T* v = at(part)) return v;
    return at(ControlStateNormal);
}

// Keeps the last darkened copy, so repeated updates with the same image object do not darken it
// again. Falls back to the image itself when no dark copy could be made.
std::shared_ptr<Image> Button::Darkened::of(const std::shared_ptr<Image>& image) {
    if (!image) return nullptr;
    if (image != source) {
        source = image;
        dark = image->darkened();
    }
    return dark ? dark : image;
}

Button::Button(const Rect& frame) : Button(ButtonType::Custom, frame) {}

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
    setOpaque(false);
    background_ = std::make_shared<ImageView>(Rect(0, 0, frame.width(), frame.height()));
    image_ = std::make_shared<ImageView>();
    title_ = std::make_shared<Label>();
    title_->setTextAlignment(TextAlignment::Center);
    title_->setFont(Font::boldSystem(15));
    addSubview(background_);
    addSubview(image_);
    addSubview(title_);
    // Written straight into the table, since the update() at the end of the constructor applies
    // it.
    titleColors_.values[ControlStateNormal] = Color::white();
    if (type_ == ButtonType::BackArrow) {
        title_->setFont(Font::boldSystem(12));
        title_->setShadowColor(Color::black().withAlpha(0.5));
        titleInsets_ = {0, art::kBackArrowTip, 0, art::kBarButtonPadding};
    }
    // Must come after the three subviews are made, because it uses them all.
    update();
}

// A null image is stored as well and counts as a value: that state then shows no picture instead
// of falling back to the normal one.
void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    images_.values[state] = std::move(image);
    update();
}
std::shared_ptr<Image> Button::image(unsigned state) const { return images_.exact(state); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    backgrounds_.values[state] = std::move(image);
    update();
}
std::shared_ptr<Image> Button::backgroundImage(unsigned state) const { return backgrounds_.exact(state); }

void Button::setTitle(const std::string& title, unsigned state) {
    titles_.values[state] = title;
    // Puts the text into the label, which fitBackArrow() then measures, so the order matters.
    update();
    fitBackArrow();
}

// Sizes a back button to the title now shown, keeping its origin; other types keep their frame.
// The width is at least twice the height: at a height of 30, a short title still gets 60.
void Button::fitBackArrow() {
    if (type_ != ButtonType::BackArrow) return;
    const double height = art::barButtonHeight();
    const double width = std::ceil(title_->textSize().width) + titleInsets_.left + titleInsets_.right;
    const Rect f = frame();
    setFrame(Rect(f.x(), f.y(), std::max(width, 2 * height), height));
}
std::string Button::title(unsigned state) const { return titles_.exact(state); }

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_.values[state] = color;
    update();
}
Color Button::titleColor(unsigned state) const {
    const Color* c = titleColors_.find(state);
    return c ? *c : Color::white();
}

void Button::setTitleShadowColor(const Color& color, unsigned state) {
    shadowColors_.values[state] = color;
    update();
}
Color Button::titleShadowColor(unsigned state) const {
    const Color* c = shadowColors_.find(state);
    return c ? *c : Color::clear();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    adjustsImage_ = adjusts;
    update();
}

// The insets matter only to the layout, so no new choice of images is needed.
void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts) {
    adjustsDisabledImage_ = adjusts;
    update();
}

void Button::stateDidChange() { update(); }

// Rebuilds what the subviews show from the tables and the current state. Every setter that changes
// such content has to call it.
void Button::update() {
    const unsigned s = state();
    const bool darken = isHighlighted() && adjustsImage_;
    auto pick = [&](const PerState<std::shared_ptr<Image>>& set, Darkened& dark) -> std::shared_ptr<Image> {
        const auto* v = set.find(s);
        std::shared_ptr<Image> img = v ? *v : nullptr;
        // Darkens only when the highlight has no picture of its own. In the state Highlighted |
        // Selected with pictures for Normal and Selected, find() gives the Selected one and it is
        // darkened.
        if (darken && !set.has(ControlStateHighlighted) && !set.has(s)) img = dark.of(img);
        return img;
    };
    background_->setImage(pick(backgrounds_, darkBackground_));
    image_->setImage(pick(images_, darkImage_));
    const bool lighten = !isEnabled() && adjustsDisabledImage_;
    // A picture set for the disabled state is shown at full strength; only a borrowed one is
    // faded. Background and picture are judged separately.
    background_->setAlpha(lighten && !backgrounds_.has(ControlStateDisabled) ? kDisabledImageAlpha : 1);
    image_->setAlpha(lighten && !images_.has(ControlStateDisabled) ? kDisabledImageAlpha : 1);
    const std::string* t = titles_.find(s);
    title_->setText(t ? *t : std::string());
    title_->setTextColor(titleColor(s));
    title_->setShadowColor(titleShadowColor(s));
    setNeedsLayout();
}

void Button::layoutSubviews() {
    const Rect b = bounds();
    // The arrow art depends on the height, so it is made here and not in update(). Since update()
    // asks for a layout, the art also follows the highlight.
    if (type_ == ButtonType::BackArrow && !backgrounds_.has(ControlStateNormal)) {
        background_->setImage(art::backArrowButton(b.height(), isHighlighted()));
    }
    background_->setFrame(Rect(0, 0, b.width(), b.height()));
    const Rect content = titleInsets_.inset(b);
    // The picture keeps inside its insets and shrinks, keeping its proportions, to fit them.
    const Rect imageArea = imageInsets_.inset(b);
    Size imageSize = image_->image() ? image_->image()->size() : Size{};
    if (imageSize.width > 0 && imageSize.height > 0) {
        // The leading 1.0 keeps small pictures from being enlarged. A 40 x 20 picture in a 20 x 20
        // area gets min(1, 0.5, 1) = 0.5 and becomes 20 x 10. Insets larger than the button give a
        // size of 0, not a negative one.
        const double fit = std::min({1.0, std::max(0.0, imageArea.width()) / imageSize.width,
                                     std::max(0.0, imageArea.height()) / imageSize.height});
        imageSize = {imageSize.width * fit, imageSize.height * fit};
    }
    // The picture takes its width first and the title gets what is left, possibly nothing.
    const double room = std::max(0.0, content.width() - imageSize.width);
    Size titleSize = title_->text().empty() ? Size{} : title_->textSize(room);
    titleSize.width = std::min(titleSize.width, room);
    titleSize.height = std::min(titleSize.height, std::max(0.0, content.height()));
    // Picture and title side by side, placed as one across the content; a picture alone across its insets.
    const bool pictureAlone = titleSize.width <= 0;
    const Rect across = pictureAlone ? imageArea : content;
    const double width = imageSize.width + titleSize.width;
    // Centred unless the alignment says left or right: in a content width of 100, a picture of 20
    // and a title of 30 start 25 from the left edge.
    double x = across.x() + (across.width() - width) / 2;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Left) x = across.x();
    else if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) x = across.maxX() - width;
    // Beside a title, the picture is moved back inside its own insets if the group would put it
    // outside. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    const double imageX = pictureAlone ? x : std::clamp(x, imageArea.x(), std::max(imageArea.x(), imageArea.maxX() - imageSize.width));
    image_->setFrame(Rect(imageX, imageArea.y() + (imageArea.height() - imageSize.height) / 2, imageSize.width, imageSize.height));
    // Placed from imageX, not x, so the title stays next to the picture when that was moved.
    title_->setFrame(Rect(imageX + imageSize.width, content.y() + (content.height() - titleSize.height) / 2, titleSize.width,
                          titleSize.height));
}

}  // namespace platform::ui
