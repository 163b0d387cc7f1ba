/*
 * Fills a developer row from a dictionary entry. The interface file's views arrive through
 * setOutlet(), and setDeveloperDict() then writes the entry's texts into them. The outlets must be
 * connected before the first entry is set, as a label connected later stays unfilled when the same
 * entry comes again.
 */
#include "info/DeveloperCell.h"

#include "core/base/Globals.h"
#include "core/settings/LanguageHandler.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

DeveloperCell::DeveloperCell() : TableViewCell(TableViewCellStyle::Default, "DeveloperCell") {}

bool DeveloperCell::hasSubname(const platform::Value& entry) { return entry["subname"].isString(); }

bool DeveloperCell::setOutlet(const std::string& outlet, const Reference& object) {
    // An unknown outlet name gives false and changes nothing.
    if (outlet == "avatarBackground") avatarBackground_ = object.as<ImageView>();
    else if (outlet == "avatar") avatar_ = object.as<ImageView>();
    else if (outlet == "name") name_ = object.as<Label>();
    else if (outlet == "nick") nick_ = object.as<Label>();
    else return false;
    return true;
}

void DeveloperCell::setDeveloperDict(const platform::Value& entry) {
    if (entry == developerDict_) return;
    developerDict_ = entry;
    // Either label may be missing from the interface file; the other is still filled.
    if (name_) {
        name_->setText(LanguageHandler::manager().stringForKey(entry["name"].asString()));
        Rect frame = name_->frame();
        frame.size.width = isIpad ? 800 : 400;
        if (isIpad) frame.origin.x = 30;
        name_->setFrame(frame);
        name_->setFont(Font::named("PTSans-Regular", 17));
        name_->setTextColor(Color::black());
        name_->setNumberOfLines(2);
        name_->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (nick_) {
        // Hidden and shown again for each entry, because a reused row may have held one without a
        // subname.
        nick_->setHidden(!hasSubname(entry));
        nick_->setText(entry["subname"].asString());
    }
}
