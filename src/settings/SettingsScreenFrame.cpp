/*
 * Builds the view, the table and the rows that the settings screens have in common. loadView makes
 * the root view and wires its table to the caller's data source and delegate; the row functions
 * then serve that data source's calls. Nothing is kept between calls: texts and settings are
 * fetched from their managers each time, so a redraw shows the current language and selection.
 */
#include "settings/SettingsScreenFrame.h"

#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "info/TableScreenFrame.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "settings/BoolSettingCell.h"

using namespace platform::ui;

std::shared_ptr<TableView> SettingsScreenFrame::loadView(ViewController& screen, const std::string& titleKey,
                                                         std::weak_ptr<TableViewDataSource> dataSource,
                                                         std::weak_ptr<TableViewDelegate> delegate) {
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (!titleKey.empty()) screen.setTitle(text(titleKey));
    auto table = TableScreenFrame::install(*root, kRowHeight, std::move(dataSource), std::move(delegate));
    screen.setView(root);
    return table;
}

std::string SettingsScreenFrame::text(const std::string& key) { return LanguageHandler::manager().stringForKey(key); }

void SettingsScreenFrame::applyFont(Label& label) { label.setFont(Font::named("PTSans-Regular", 17)); }

// For the key "kPlayType" and row 1 the title is the text of "kPlayTypeValue1". The row is made
// new and not taken from the pool, so no checkmark of an earlier use can linger on it.
std::shared_ptr<TableViewCell> SettingsScreenFrame::valueCell(const std::string& key, int row) {
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default);
    cell->textLabel().setText(text(key + "Value" + std::to_string(row)));
    applyFont(cell->textLabel());
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    const bool checked = setting && setting->selectedIndex() == row;
    cell->setAccessoryType(checked ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    return cell;
}

bool SettingsScreenFrame::selectValue(const std::string& key, int row) {
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    // The range is checked before anything is selected: with three values, rows 0 to 2 pass and
    // row 3 answers false.
    if (!setting || row < 0 || row >= setting->valuesCount()) return false;
    setting->selectValueAtIndex(row);
    return true;
}

std::shared_ptr<TableViewCell> SettingsScreenFrame::switchCell(const std::string& key, TableView* reuseFrom) {
    auto cell = reuseFrom ? BoolSettingCell::dequeueOrLoad(*reuseFrom) : BoolSettingCell::cellFromInterfaceFile();
    if (!cell) return nullptr;
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // A pooled row may still be bound to another setting, so it is bound again on each use.
    cell->setSetting(SettingsManager::manager().boolSwitchSettingForKey(key));
    return cell;
}

std::shared_ptr<TableViewCell> SettingsScreenFrame::reusableCell(TableView& tableView) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
    return cell;
}

std::shared_ptr<TableViewCell> SettingsScreenFrame::textCell(TableView& tableView, const std::string& label) {
    auto cell = reusableCell(tableView);
    auto& textLabel = cell->textLabel();
    // Text, colours and font are set on each use, since a pooled row keeps those of its last one.
    textLabel.setText(label);
    textLabel.setBackgroundColor(Color::clear());
    textLabel.setTextColor(Color::black());
    applyFont(textLabel);
    return cell;
}

std::shared_ptr<TableViewCell> SettingsScreenFrame::disclosureCell(const std::string& textKey) {
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default);
    cell->textLabel().setText(text(textKey));
    cell->textLabel().setBackgroundColor(Color::clear());
    applyFont(cell->textLabel());
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void SettingsScreenFrame::confirm(const std::string& messageKey, std::function<void()> confirmed) {
    Alert::show(text("WARNING"), text(messageKey), text("NO"), {text("YES")},
                [confirmed = std::move(confirmed)](int buttonIndex) {
                    // Index 0 stands for "NO", so anything else is "YES". The second test matters
                    // because calling an empty std::function throws.
                    if (buttonIndex != 0 && confirmed) confirmed();
                });
}
