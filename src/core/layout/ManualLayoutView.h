#pragma once
// A view made from one entry of a layout file, with a frame for the portrait orientations (1 and 2)
// and one for every other orientation. Entry keys: "frame-portrait", "frame-landscape" (rectangle
// text "{{x, y}, {w, h}}"; unreadable text gives the zero rectangle), "userInfo", "imageName" and
// "tag" (a number or a numeric text). Main thread only.

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/View.h"

inline constexpr const char* kLayoutClassKey = "class";
inline constexpr const char* kLayoutFramePortraitKey = "frame-portrait";
inline constexpr const char* kLayoutFrameLandscapeKey = "frame-landscape";
inline constexpr const char* kLayoutUserInfoKey = "userInfo";
inline constexpr const char* kLayoutImageNameKey = "imageName";
inline constexpr const char* kLayoutTagKey = "tag";

class ManualLayoutView : public platform::ui::View {
public:
    // initWithDictionary: starts in orientation 1, at its portrait frame.
    explicit ManualLayoutView(const platform::Value& entry);

    // Moves the view to the frame that the orientation selects, without animation.
    virtual void setOrientation(platform::ui::InterfaceOrientation orientation);
    platform::ui::InterfaceOrientation orientation() const { return orientation_; }
    // The stored frame for an orientation.
    const platform::ui::Rect& frameForOrientation(platform::ui::InterfaceOrientation orientation) const;

    const std::string& userInfo() const { return userInfo_; }
    void setUserInfo(const std::string& text) { userInfo_ = text; }
    // Setting a frame moves nothing until the next setOrientation.
    const platform::ui::Rect& portraitFrame() const { return portraitFrame_; }
    void setPortraitFrame(const platform::ui::Rect& frame) { portraitFrame_ = frame; }
    const platform::ui::Rect& landscapeFrame() const { return landscapeFrame_; }
    void setLandscapeFrame(const platform::ui::Rect& frame) { landscapeFrame_ = frame; }
    const std::string& imageName() const { return imageName_; }
    void setImageName(const std::string& name) { imageName_ = name; }
    int mlTag() const { return mlTag_; }
    void setMlTag(int tag) { mlTag_ = tag; }

protected:
    // Draws the picture of imageName stretched over the view; the kinds that draw call it.
    void drawImage(platform::ui::Canvas& canvas) const;

private:
    platform::ui::InterfaceOrientation orientation_ = platform::ui::kOrientationPortrait;
    std::string userInfo_;
    platform::ui::Rect portraitFrame_, landscapeFrame_;
    std::string imageName_;
    int mlTag_ = 0;
};
