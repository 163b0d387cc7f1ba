#pragma once
// What every settings screen shares: the frame (the paper background "tableBg" and a clear grouped
// table of 44-point rows over a root view the size of the main screen), its rows (a setting's value
// row "<key>Value<row>" with a checkmark on the selected one, the switch row, a row that opens
// something), the section header (the text of the setting's key), the confirmation alert, and the
// font of their labels. Screens look their settings up by key whenever they draw, so that nothing
// outlives a settings reset. The frame's screens turn between the two landscape orientations only
// (the platform's default). Main thread only.

#include <functional>
#include <memory>
#include <string>

class BoolSwitchSetting;
class ValueListSetting;

namespace platform::ui {
class Label;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;
}  // namespace platform::ui

class SettingsScreenFrame {
public:
    static constexpr double kRowHeight = 44;
    static constexpr const char* kCellIdentifier = "Cell";

    // Builds the screen's root view with the frame and answers the table, which the view owns. The
    // screen's title becomes the text of titleKey (none for an empty key).
    static std::shared_ptr<platform::ui::TableView> loadView(
        platform::ui::ViewController& screen, const std::string& titleKey,
        std::weak_ptr<platform::ui::TableViewDataSource> dataSource,
        std::weak_ptr<platform::ui::TableViewDelegate> delegate);

    // The string table's text of the key, in the current language.
    static std::string text(const std::string& key);
    static void applyFont(platform::ui::Label& label);

    // A new row showing entry `row` of the keyed list setting, checked when it is the selected one;
    // a missing setting checks none.
    static std::shared_ptr<platform::ui::TableViewCell> valueCell(const std::string& key, int row);
    // Selects entry `row` of the keyed list setting, which announces it, also when it was selected
    // already. A missing setting, or a row it has no entry for, selects nothing: answers false.
    static bool selectValue(const std::string& key, int row);
    // A switch row bound to the keyed setting, without selection highlight; taken from the table's
    // pool when one waits there and a table is given, else new from the interface file.
    static std::shared_ptr<platform::ui::TableViewCell> switchCell(const std::string& key,
                                                                   platform::ui::TableView* reuseFrom = nullptr);
    // A plain row from the table's pool under kCellIdentifier, else a new one.
    static std::shared_ptr<platform::ui::TableViewCell> reusableCell(platform::ui::TableView& tableView);
    // reusableCell showing `label` in black on clear, in the settings font.
    static std::shared_ptr<platform::ui::TableViewCell> textCell(platform::ui::TableView& tableView,
                                                                 const std::string& label);
    // A new row with the text of the key and a disclosure indicator.
    static std::shared_ptr<platform::ui::TableViewCell> disclosureCell(const std::string& textKey);

    // Asks "WARNING" with the message's text, "NO" and "YES"; confirmed runs after "YES".
    static void confirm(const std::string& messageKey, std::function<void()> confirmed);
};
