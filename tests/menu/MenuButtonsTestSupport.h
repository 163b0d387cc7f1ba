#pragma once
// Layout entries of the menu buttons and a target that notes what it is sent.

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "platform/foundation/Value.h"

namespace menu_test {

using platform::Value;

// An entry of the layout kit; the landscape frame is the portrait one unless given.
inline Value part(const Rect& portrait, const std::string& imageName = "", const std::string& userInfo = "",
                  const Rect* landscape = nullptr) {
    Value e = Value::dictionary({{"frame-portrait", toString(portrait)},
                                 {"frame-landscape", toString(landscape ? *landscape : portrait)}});
    if (!imageName.empty()) e.set("imageName", imageName);
    if (!userInfo.empty()) e.set("userInfo", userInfo);
    return e;
}

// A button entry of the class, at its place in the column, with its text and its animal or icon.
inline Value button(const std::string& className, int type, const Value& frame, const Value& text, const Value& image) {
    Value e = frame;
    e.set("class", className);
    e.set("userInfo", std::to_string(type));
    e.set("subviews", Value::dictionary({{"subview-text", text}, {"subview-iamge", image}}));
    return e;
}

struct Target {
    std::vector<View*> sent;
    void pressed(View* sender) { sent.push_back(sender); }
};

}  // namespace menu_test
