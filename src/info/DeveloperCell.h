#pragma once
// A row of the developers list, made from the interface file "DeveloperCell" (its layout, its reuse
// identifier "DeveloperCell" and the outlets avatarBackground, avatar, name and nick). It shows an
// entry of the list: the string-table text of its "name" on up to two lines and its "subname", as
// it stands, on the second line. Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

class DeveloperCell : public platform::ui::TableViewCell, public platform::ui::InterfaceConnectable {
public:
    DeveloperCell();

    const platform::Value& developerDict() const { return developerDict_; }
    // Shows an entry; the entry shown already changes nothing.
    void setDeveloperDict(const platform::Value& entry);

    platform::ui::ImageView* avatarBackground() const { return avatarBackground_.get(); }
    platform::ui::ImageView* avatar() const { return avatar_.get(); }
    platform::ui::Label* name() const { return name_.get(); }
    platform::ui::Label* nick() const { return nick_.get(); }

    bool setOutlet(const std::string& outlet, const Reference& object) override;

    // Whether an entry has a second line (then its row is 70 points high, else 50).
    static bool hasSubname(const platform::Value& entry);

private:
    platform::Value developerDict_;
    std::shared_ptr<platform::ui::ImageView> avatarBackground_, avatar_;
    std::shared_ptr<platform::ui::Label> name_, nick_;
};
