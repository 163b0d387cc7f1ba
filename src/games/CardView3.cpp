/*
 * Binds the shared card view to the triples game's two setting keys.
 */
#include "games/CardView3.h"

#include "core/settings/Setting.h"

CardView3::CardView3(const platform::ui::Rect& frame) : CardView(frame, settingCardType3, settingGameLanguage3) {}
