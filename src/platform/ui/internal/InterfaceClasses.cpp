#include "platform/ui/internal/InterfaceClasses.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

using F = InterfaceFile;

std::optional<unsigned> autoresizing(const Value& value) {
    static const std::map<std::string, unsigned> flags = {
        {"flexibleLeftMargin", AutoresizingFlexibleLeftMargin},
        {"flexibleWidth", AutoresizingFlexibleWidth},
        {"flexibleRightMargin", AutoresizingFlexibleRightMargin},
        {"flexibleTopMargin", AutoresizingFlexibleTopMargin},
        {"flexibleHeight", AutoresizingFlexibleHeight},
        {"flexibleBottomMargin", AutoresizingFlexibleBottomMargin},
    };
    if (!value.isArray()) return std::nullopt;
    unsigned mask = AutoresizingNone;
    for (const auto& name : value.asArray()) {
        auto it = flags.find(name.asString());
        if (it == flags.end()) return std::nullopt;
        mask |= it->second;
    }
    return mask;
}

std::optional<TextAlignment> alignment(const Value& value) {
    static const std::map<std::string, TextAlignment> names = {
        {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
    auto it = names.find(value.asString());
    return it == names.end() ? std::nullopt : std::optional<TextAlignment>(it->second);
}

// A dictionary of control state name -> value, each read by `read`.
template <class T>
std::optional<std::vector<std::pair<unsigned, T>>> perState(const Value& value,
                                                            std::optional<T> (*read)(const Value&)) {
    static const std::map<std::string, unsigned> states = {
        {"normal", ControlStateNormal},
        {"highlighted", ControlStateHighlighted},
        {"disabled", ControlStateDisabled},
        {"selected", ControlStateSelected},
    };
    if (!value.isDictionary()) return std::nullopt;
    std::vector<std::pair<unsigned, T>> out;
    for (const auto& [name, v] : value.asDictionary()) {
        auto state = states.find(name);
        auto parsed = read(v);
        if (state == states.end() || !parsed) return std::nullopt;
        out.emplace_back(state->second, *parsed);
    }
    return out;
}

// A Button key of values per state, set by `set(button, value, state)`.
template <class T, class Set>
void registerButtonStates(const std::string& key, std::optional<T> (*read)(const Value&), Set set) {
    F::registerKey<Button>(
        key, [read](const Value& v) { return perState<T>(v, read); },
        [set](Button& b, const std::vector<std::pair<unsigned, T>>& values) {
            for (const auto& [state, value] : values) set(b, value, state);
        });
}

}  // namespace

void registerPlatformInterfaceClasses() {
    F::registerClass<View>("View");
    F::registerKey<View>("autoresizingMask", autoresizing, &View::setAutoresizingMask);
    F::registerKey<View>("hidden", F::readBool, &View::setHidden);
    F::registerKey<View>("alpha", F::readNumber, &View::setAlpha);
    F::registerKey<View>("backgroundColor", F::readColor, &View::setBackgroundColor);
    F::registerKey<View>("tag", F::readInteger, &View::setTag);
    F::registerKey<View>("userInteractionEnabled", F::readBool, &View::setUserInteractionEnabled);
    F::registerKey<View>("clipsToBounds", F::readBool, &View::setClipsToBounds);

    F::registerClass<ImageView>("ImageView");
    F::registerKey<ImageView>("image", F::readImage, &ImageView::setImage);

    F::registerClass<Label>("Label");
    F::registerKey<Label>("text", F::readString, &Label::setText);
    F::registerKey<Label>("font", F::readFont, &Label::setFont);
    F::registerKey<Label>("textColor", F::readColor, &Label::setTextColor);
    F::registerKey<Label>("textAlignment", alignment, &Label::setTextAlignment);
    F::registerKey<Label>("numberOfLines", F::readInteger, &Label::setNumberOfLines);
    F::registerKey<Label>("shadowColor", F::readColor, &Label::setShadowColor);
    F::registerKey<Label>("shadowOffset", F::readSize, &Label::setShadowOffset);

    F::registerKey<Control>("enabled", F::readBool, &Control::setEnabled);

    F::registerClass<Button>("Button");
    registerButtonStates<std::shared_ptr<Image>>(
        "images", F::readImage, [](Button& b, const std::shared_ptr<Image>& i, unsigned s) { b.setImage(i, s); });
    registerButtonStates<std::shared_ptr<Image>>(
        "backgroundImages", F::readImage,
        [](Button& b, const std::shared_ptr<Image>& i, unsigned s) { b.setBackgroundImage(i, s); });
    registerButtonStates<std::string>("titles", F::readString,
                                      [](Button& b, const std::string& t, unsigned s) { b.setTitle(t, s); });
    registerButtonStates<Color>("titleColors", F::readColor,
                                [](Button& b, const Color& c, unsigned s) { b.setTitleColor(c, s); });
    F::registerKey<Button>("font", F::readFont, [](Button& b, const Font& f) { b.titleLabel().setFont(f); });
}

}  // namespace platform::ui
