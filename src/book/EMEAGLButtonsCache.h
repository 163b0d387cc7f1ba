#pragma once
// The sprite atlas of the book's page buttons: one GL texture cut into named frames, and the texture
// coordinates of a button in each of its four looks (toggled or not, inverted or not).
//
// A buttons resource name ties the bundle files together: the atlas list (by device and scale, see
// atlasListName), the atlas picture (the resource name itself, the device's variant) and the layout
// list the book reads (layoutListName). Owned by the book; main thread only, with the book's context
// current while the texture is loaded, bound or unloaded. Destroying it with its texture still loaded
// is a programming error that stops the process.

#include <string>

#include "book/BookTypes.h"
#include "platform/foundation/Value.h"

class EMEAGLButtonsCache {
public:
    // initWithResourceName: reads the atlas list; a missing or unreadable one leaves no frames and a
    // zero size.
    explicit EMEAGLButtonsCache(const std::string& resourceName);
    ~EMEAGLButtonsCache();
    EMEAGLButtonsCache(const EMEAGLButtonsCache&) = delete;
    EMEAGLButtonsCache& operator=(const EMEAGLButtonsCache&) = delete;

    // "<name>~ipad" on every tablet, "<name>@2x~iphone" on a phone above scale 1, else "<name>~iphone".
    static std::string atlasListName(const std::string& resourceName);
    // "<name>Layout~ipad" on a tablet, "<name>Layout~iphone" on a phone.
    static std::string layoutListName(const std::string& resourceName);

    // The atlas picture drawn over a transparent bitmap of the list's size, uploaded. Makes no texture
    // for a zero size. Loading twice stops the process.
    void loadTexture();
    void setTexture() const;
    void unloadTexture();
    // The look's frame ("<name><toggled><inverted>.png", falling back to the untoggled look's, then to
    // the plain one's): start is its right u and top v, end its left u and bottom v (v grows downward,
    // as the picture's rows do). No frame, or no atlas size, gives zeros.
    void uvCoordsForButtonNamed(const std::string& name, bool toggled, bool inverted, TexCoord& uvStart,
                                TexCoord& uvEnd) const;

    const std::string& resourceName() const { return resourceName_; }
    unsigned textureId() const { return textureId_; }
    SizeF textureSize() const { return textureSize_; }

private:
    std::string resourceName_;
    unsigned textureId_ = 0;
    platform::Value framesDict_;
    SizeF textureSize_;
};
