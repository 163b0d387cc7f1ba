#pragma once
// A push button: a background image stretched over it, an image and a title side by side on it,
// each chosen by state (normal, highlighted, disabled, selected; a state without its own falls back
// to normal). Pressed without a highlighted image, it shows its images darkened; disabled without a
// disabled image, lighter (drawn at kDisabledImageAlpha). The picture keeps
// inside its edge insets and, when larger than that space, shrinks to fit it with its proportions;
// the title wraps or is cut as its label's line-break mode and number of lines say.
//
// The back-arrow type is the navigation bar's back button: a bordered button with a left-pointing
// tip and a white title, which takes the width its title needs.

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

class Image;
class ImageView;
class Label;

enum class ButtonType { Custom, BackArrow };

class Button : public Control {
public:
    explicit Button(const Rect& frame = {});
    explicit Button(ButtonType type, const Rect& frame = {});
    ButtonType buttonType() const { return type_; }

    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> image(unsigned state = ControlStateNormal) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImage(unsigned state = ControlStateNormal) const;
    void setTitle(const std::string& title, unsigned state = ControlStateNormal);
    std::string title(unsigned state = ControlStateNormal) const;
    void setTitleColor(const Color& color, unsigned state = ControlStateNormal);
    Color titleColor(unsigned state = ControlStateNormal) const;
    void setTitleShadowColor(const Color& color, unsigned state = ControlStateNormal);
    Color titleShadowColor(unsigned state = ControlStateNormal) const;

    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    static constexpr double kDisabledImageAlpha = 0.4;
    bool adjustsImageWhenDisabled() const { return adjustsDisabledImage_; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // The pieces, for fonts, shadow offsets and tests.
    Label& titleLabel() { return *title_; }
    ImageView& imageView() { return *image_; }
    ImageView& backgroundImageView() { return *background_; }

    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    template <typename T>
    struct PerState {
        std::map<unsigned, T> values;
        bool has(unsigned s) const { return values.count(s) != 0; }
        T exact(unsigned s) const {
            auto it = values.find(s);
            return it == values.end() ? T() : it->second;
        }
        // The value for a state, else for its parts (highlighted, selected, disabled), else normal.
        const T* find(unsigned state) const;
    };
    struct Darkened {
        std::shared_ptr<Image> source, dark;
        std::shared_ptr<Image> of(const std::shared_ptr<Image>& image);
    };
    void update();
    void fitBackArrow();
    ButtonType type_ = ButtonType::Custom;
    EdgeInsets imageInsets_;
    EdgeInsets titleInsets_;  // room for the back arrow's tip
    std::shared_ptr<ImageView> background_, image_;
    std::shared_ptr<Label> title_;
    PerState<std::shared_ptr<Image>> images_, backgrounds_;
    PerState<std::string> titles_;
    PerState<Color> titleColors_, shadowColors_;
    Darkened darkImage_, darkBackground_;
    bool adjustsImage_ = true;
    bool adjustsDisabledImage_ = true;
};

}  // namespace platform::ui
