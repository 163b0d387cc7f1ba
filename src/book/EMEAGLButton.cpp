/*
 * Copies a button's texture coordinates for its four looks out of the atlas at construction, so
 * drawing later needs no name lookup.
 */
#include "book/EMEAGLButton.h"

#include "book/EMEAGLButtonsCache.h"

EMEAGLButton::EMEAGLButton(const EMEAGLButtonsCache& sharedCache, const RectF& drawRect,
                           const std::string& spriteFrameName)
    : drawRect_(drawRect) {
    for (int toggled = 0; toggled <= 1; ++toggled) {
        for (int inverted = 0; inverted <= 1; ++inverted) {
            // The same numbering as look() in the header, which reads these slots back: toggled
            // but not inverted is 1 * 2 + 0 = 2. Change both together.
            const size_t index = size_t(toggled * 2 + inverted);
            sharedCache.uvCoordsForButtonNamed(spriteFrameName, toggled != 0, inverted != 0, uvStart_[index],
                                               uvEnd_[index]);
        }
    }
}

bool EMEAGLButton::needHackWithName(const std::string& name) {
    return name == "next" || name == "prev" || name == "back";
}

void EMEAGLButton::iPhone3HackWithName(const std::string& name) {
    if (name == "next") drawRect_ = {{436, 0}, {44, 44}};
    else if (name == "prev") drawRect_ = {{0, 0}, {44, 44}};
    else if (name == "back") drawRect_ = {{5, 270}, {44, 44}};
}
