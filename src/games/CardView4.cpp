/*
 * Binds the shared card view to the quads game's two setting keys.
 */
#include "games/CardView4.h"

#include "core/settings/Setting.h"

CardView4::CardView4(const platform::ui::Rect& frame) : CardView(frame, settingCardType4, settingGameLanguage4) {}
