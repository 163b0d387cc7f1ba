#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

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

std::shared_ptr<Image> Button::Darkened::of(const std::shared_ptr<Image>& image) {
    if (!image) return nullptr;
    if (image != source) {
        source = image;
        dark = image->darkened();
    }
    return dark ? dark : image;
}

Button::Button(const Rect& frame) : Control(frame) {
    setOpaque(false);
    background_ = std::make_shared<ImageView>(Rect(0, 0, frame.width(), frame.height()));
    image_ = std::make_shared<ImageView>();
    title_ = std::make_shared<Label>();
    title_->setTextAlignment(TextAlignment::Center);
    title_->setFont(Font::boldSystem(15));
    addSubview(background_);
    addSubview(image_);
    addSubview(title_);
    titleColors_.values[ControlStateNormal] = Color::white();
    update();
}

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
    update();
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

void Button::stateDidChange() { update(); }

void Button::update() {
    const unsigned s = state();
    const bool darken = isHighlighted() && adjustsImage_;
    auto pick = [&](const PerState<std::shared_ptr<Image>>& set, Darkened& dark) -> std::shared_ptr<Image> {
        const auto* v = set.find(s);
        std::shared_ptr<Image> img = v ? *v : nullptr;
        if (darken && !set.has(ControlStateHighlighted) && !set.has(s)) img = dark.of(img);
        return img;
    };
    background_->setImage(pick(backgrounds_, darkBackground_));
    image_->setImage(pick(images_, darkImage_));
    const std::string* t = titles_.find(s);
    title_->setText(t ? *t : std::string());
    title_->setTextColor(titleColor(s));
    title_->setShadowColor(titleShadowColor(s));
    setNeedsLayout();
}

void Button::layoutSubviews() {
    const Rect b = bounds();
    background_->setFrame(Rect(0, 0, b.width(), b.height()));
    Size imageSize = image_->image() ? image_->image()->size() : Size{};
    imageSize.width = std::min(imageSize.width, b.width());
    imageSize.height = std::min(imageSize.height, b.height());
    Size titleSize = title_->text().empty() ? Size{} : title_->textSize(std::max(0.0, b.width() - imageSize.width));
    titleSize.width = std::min(titleSize.width, std::max(0.0, b.width() - imageSize.width));
    titleSize.height = std::min(titleSize.height, b.height());
    const double x = (b.width() - imageSize.width - titleSize.width) / 2;
    image_->setFrame(Rect(x, (b.height() - imageSize.height) / 2, imageSize.width, imageSize.height));
    title_->setFrame(
        Rect(x + imageSize.width, (b.height() - titleSize.height) / 2, titleSize.width, titleSize.height));
}

}  // namespace platform::ui
