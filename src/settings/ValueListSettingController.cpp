/*
 * Draws the values of one list setting with their flags and applies the tapped one. Only the key
 * is stored; setting() fetches the object anew for counting, drawing and selecting, and callers
 * allow for null. A tap goes through SettingsScreenFrame::selectValue, then to the language and
 * the delegate, and last to the titles and rows, which are read again in the language then in
 * force.
 */
#include "settings/ValueListSettingController.h"

#include <typeinfo>

#include "core/base/Globals.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

namespace {

// Marks the views a row adds for its value, so that a reused row sheds the last value's.
constexpr int kValueViewTag = 4121;

std::shared_ptr<ImageView> flag(int number, double x) {
    auto view = std::make_shared<ImageView>(Rect(x, 5, 48, 32));
    view->setImage(Image::named("flag" + std::to_string(number) + ".png"));
    view->setTag(kValueViewTag);
    return view;
}

}  // namespace

// key_ is declared before isPlayType_, so it is set first and can be compared here. A null setting
// leaves the key empty.
ValueListSettingController::ValueListSettingController(const std::shared_ptr<ValueListSetting>& setting)
    : key_(setting ? setting->key() : std::string()), isPlayType_(key_ == settingPlayType) {
    setTitle(SettingsScreenFrame::text(key_));
}

std::shared_ptr<ValueListSetting> ValueListSettingController::setting() const {
    return SettingsManager::manager().valueListSettingForKey(key_);
}

void ValueListSettingController::loadView() {
    auto self = std::static_pointer_cast<ValueListSettingController>(shared_from_this());
    // The empty title key keeps the frame from replacing the title set in the constructor.
    tableView_ = SettingsScreenFrame::loadView(*this, {}, self, self);
}

int ValueListSettingController::numberOfSectionsInTableView(TableView&) { return isPlayType_ ? 2 : 1; }

int ValueListSettingController::numberOfRowsInSection(TableView&, int section) {
    if (section == 1) return 1;
    auto current = setting();
    return current ? current->valuesCount() : 0;
}

std::shared_ptr<TableViewCell> ValueListSettingController::cellForRowAtIndexPath(TableView& tableView,
                                                                                 const IndexPath& indexPath) {
    if (indexPath.section == 1) return SettingsScreenFrame::switchCell(settingShortLetter, &tableView);
    return valueCell(tableView, indexPath.row);
}

std::shared_ptr<TableViewCell> ValueListSettingController::valueCell(TableView& tableView, int row) {
    auto cell = SettingsScreenFrame::reusableCell(tableView);
    auto& content = cell->contentView();
    // The loop walks a copy, since removeFromSuperview alters the list of subviews it would
    // otherwise be reading.
    for (auto view : std::vector<std::shared_ptr<View>>(content.subviews()))
        if (view->tag() == kValueViewTag) view->removeFromSuperview();

    content.addSubview(flag(row, isIpad ? 50 : 30));
    // Row 1 shows two flags, 1 and 2. Off the iPad they span x 30 to 78 and 90 to 138, and the
    // label starts at 80 + 60 * 1 = 140, clear of both.
    if (row == 1) content.addSubview(flag(row + 1, isIpad ? 110 : 90));
    auto label = std::make_shared<Label>(Rect((isIpad ? 100 : 80) + 60 * row, 10, 200, 20));
    label->setText(SettingsScreenFrame::text(key_ + "Value" + std::to_string(row)));
    SettingsScreenFrame::applyFont(*label);
    label->setTag(kValueViewTag);
    content.addSubview(label);

    auto current = setting();
    const bool checked = current && current->selectedIndex() == row;
    cell->setAccessoryType(checked ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

void ValueListSettingController::willDisplayCell(TableView&, TableViewCell& cell, const IndexPath&) {
    // The row's own labels take the row's colour (they live in its content view here).
    for (const auto& view : cell.contentView().subviews())
        if (typeid(*view) == typeid(Label)) view->setBackgroundColor(cell.backgroundColor());
}

void ValueListSettingController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    // A true answer means that the setting exists and has this row, which is why setting() is used
    // without a null test below.
    if (indexPath.section == 0 && SettingsScreenFrame::selectValue(key_, indexPath.row)) {
        // Only the language picker applies its pick as the interface language.
        if (key_ == settingAppLanguage) LanguageHandler::manager().setLanguage(setting()->selectedIndex());
        // The delegate is told after the language has changed, so that texts it looks up come in
        // the new one.
        if (auto told = delegate()) told->valueChanged();
    }
    setTitle(SettingsScreenFrame::text(key_));
    if (auto* navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        // The screen below is renamed only while this picker is on top and there is a screen below
        // it.
        if (stack.size() >= 2 && stack.back().get() == this)
            stack[stack.size() - 2]->navigationItem().setTitle(SettingsScreenFrame::text("SETTINGS"));
    }
    tableView.reloadData();
}
