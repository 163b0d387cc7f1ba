#pragma once
// A push button: a background image stretched over it, an image and a title centred on it, each
// chosen by state (normal, highlighted, disabled, selected; a state without its own falls back to
// normal). Pressed without a highlighted image, it shows its images darkened.

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

class Image;
class ImageView;
class Label;

class Button : public Control {
public:
    explicit Button(const Rect& frame = {});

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
    std::shared_ptr<ImageView> background_, image_;
    std::shared_ptr<Label> title_;
    PerState<std::shared_ptr<Image>> images_, backgrounds_;
    PerState<std::string> titles_;
    PerState<Color> titleColors_, shadowColors_;
    Darkened darkImage_, darkBackground_;
    bool adjustsImage_ = true;
};

}  // namespace platform::ui
