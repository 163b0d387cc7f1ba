/*
 * Takes touches, clears the opaque flag and leaves drawing to the inherited drawImage.
 */
#include "core/layout/MLImageView.h"

MLImageView::MLImageView(const platform::Value& entry) : ManualLayoutView(entry) {
    setUserInteractionEnabled(true);
    setOpaque(false);
}

void MLImageView::draw(platform::ui::Canvas& canvas) { drawImage(canvas); }
