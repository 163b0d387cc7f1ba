/*
 * Turns an atlas list into texture coordinates and the atlas picture into a GL texture. The two
 * halves are independent: the constructor reads frames and size without touching GL, so
 * coordinates can be asked for before the texture is loaded or after it is unloaded. Both rest on
 * the size from the list, and a zero size switches both off. A texture id of 0 means that nothing
 * is loaded.
 */
#include "book/EMEAGLButtonsCache.h"

#include <cstdlib>

#include "core/base/Globals.h"
#include "core/cards/ImageHelpers.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

using platform::gl::Functions;

namespace {
void requireNoTexture(unsigned textureId) {
    if (textureId == 0) return;
    platform::Log::line("Assertion failed: textureId == 0");
    std::abort();
}

std::string frameName(const std::string& name, bool toggled, bool inverted) {
    return name + (toggled ? "1" : "0") + (inverted ? "1" : "0") + ".png";
}
}  // namespace

EMEAGLButtonsCache::EMEAGLButtonsCache(const std::string& resourceName) : resourceName_(resourceName) {
    const std::string listName = atlasListName(resourceName);
    const std::string path = platform::Bundle::pathForResource(listName, "plist");
    std::string error;
    const auto list = path.empty() ? std::nullopt : platform::PropertyList::readFile(path, &error);
    if (!list || !list->isDictionary()) {
        // With no path readFile is not called, so the error stays empty and the line carries only
        // the list's name.
        platform::Log::line("Book buttons: no atlas list \"" + listName + "\"" + (error.empty() ? "" : ": " + error));
        return;
    }
    framesDict_ = (*list)["frames"];
    const auto size = platform::ui::sizeFromString((*list)["metadata"]["size"].asString());
    textureSize_ = {float(size.width), float(size.height)};
}

EMEAGLButtonsCache::~EMEAGLButtonsCache() { requireNoTexture(textureId_); }

std::string EMEAGLButtonsCache::atlasListName(const std::string& resourceName) {
    if (isIpad && displayScale == 2.0f) return resourceName + "~ipad";
    return resourceName + (displayScale > 1 ? "@2x" : "") + "~" + (isIpad ? "ipad" : "iphone");
}

std::string EMEAGLButtonsCache::layoutListName(const std::string& resourceName) {
    return resourceName + "Layout~" + (isIpad ? "ipad" : "iphone");
}

void EMEAGLButtonsCache::loadTexture() {
    requireNoTexture(textureId_);
    const int width = int(textureSize_.width), height = int(textureSize_.height);
    // The id stays 0, which EMEAGLPageView::drawView checks before it draws any sprite.
    if (width <= 0 || height <= 0) return;  // nothing to upload
    platform::ui::Bitmap bitmap(width, height, 1);
    if (auto picture = ImageHelpers::imageWithResourceName(resourceName_)) {
        // Stretched to the list's size, whatever the picture's own size, because the coordinates
        // are fractions of the list's size.
        platform::ui::Canvas(bitmap).drawImage(*picture, platform::ui::Rect(0, 0, width, height));
    } else {
        platform::Log::line("Book buttons: no atlas picture \"" + resourceName_ + "\"");
    }
    const Functions& gl = Functions::current();
    gl.GenTextures(1, &textureId_);
    gl.BindTexture(GL_TEXTURE_2D, textureId_);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps: without this
    // line the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The bitmap's top row first: v grows downward like the frames' y.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data());
}

void EMEAGLButtonsCache::setTexture() const { Functions::current().BindTexture(GL_TEXTURE_2D, textureId_); }

void EMEAGLButtonsCache::unloadTexture() {
    if (textureId_ == 0) return;
    Functions::current().DeleteTextures(1, &textureId_);
    // Makes a second unload a no-op and lets the destructor's check pass.
    textureId_ = 0;
}

void EMEAGLButtonsCache::uvCoordsForButtonNamed(const std::string& name, bool toggled, bool inverted,
                                                TexCoord& uvStart, TexCoord& uvEnd) const {
    uvStart = uvEnd = {};
    // Without a size there is nothing to divide by: the frames cannot be placed.
    if (textureSize_.width <= 0 || textureSize_.height <= 0) return;
    const platform::Value* frame = nullptr;
    // The inverted look is given up first, then the toggled one: "next", toggled and inverted,
    // tries next11.png, next10.png, next00.png.
    for (const std::string& candidate : {frameName(name, toggled, inverted), frameName(name, toggled, false),
                                         frameName(name, false, false)}) {
        if (framesDict_.contains(candidate)) {
            frame = &framesDict_[candidate];
            break;
        }
    }
    if (!frame) return;
    const auto r = platform::ui::rectFromString((*frame)["frame"].asString());
    const float w = textureSize_.width, h = textureSize_.height;
    // u runs from right to left: a frame at (10, 20) of 30 x 40 in a 100 x 200 atlas gives start
    // (0.4, 0.1) and end (0.1, 0.3). EMEAGLPageView::drawSpriteWithBaseRect counts on this order.
    uvStart = {float(r.x() + r.width()) / w, float(r.y()) / h};
    uvEnd = {float(r.x()) / w, float(r.y() + r.height()) / h};
}
