/*
 * Ties one on/off setting to a label and a switch that the interface file supplies through
 * setOutlet and connectAction. A user's tap goes from the switch into the setting, and the
 * setting's notification comes back to settingChanged, which updates the switch and passes on the
 * music and kid mode changes. setSetting starts and ends this link, and reuse ends it by setting
 * nullptr.
 */
#include "settings/BoolSettingCell.h"

#include "core/base/SelectorTable.h"
#include "core/layout/CellFactory.h"
#include "core/settings/BoolSwitchSetting.h"
#include "core/settings/LanguageHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "settings/SettingsInterfaceClasses.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

namespace {

// Maps the operation name written in the interface file to the method it calls. The table is built
// once, on first use.
const SelectorTable<BoolSettingCell>& operations() {
    static const SelectorTable<BoolSettingCell> table{{"switchSetting", &BoolSettingCell::switchSetting}};
    return table;
}

}  // namespace

BoolSettingCell::BoolSettingCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {}

BoolSettingCell::~BoolSettingCell() = default;

std::shared_ptr<BoolSettingCell> BoolSettingCell::cellFromInterfaceFile() {
    // The loader must know the class before the file names it.
    SettingsInterfaceClasses::registerAll();
    // A file whose cell is of another class also yields nullptr, through the cast.
    return std::dynamic_pointer_cast<BoolSettingCell>(CellFactory::cellWithNibNamed(kInterfaceFile));
}

std::shared_ptr<BoolSettingCell> BoolSettingCell::dequeueOrLoad(TableView& tableView) {
    // An empty pool and a pooled cell of another class both give nullptr here, and a new row is
    // then loaded.
    auto cell = std::dynamic_pointer_cast<BoolSettingCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    return cell ? cell : cellFromInterfaceFile();
}

bool BoolSettingCell::setOutlet(const std::string& name, const Reference& object) {
    if (name == "label") label_ = object.as<Label>();
    else if (name == "switcher") switcher_ = object.as<Switch>();
    else return false;
    return true;
}

bool BoolSettingCell::connectAction(Control& control, const std::string& operation, unsigned events) {
    return operations().connect(control, std::static_pointer_cast<BoolSettingCell>(shared_from_this()), operation,
                                events);
}

void BoolSettingCell::awakeFromInterfaceFile() {
    if (label_) label_->setTextColor(Color::black());
}

void BoolSettingCell::setSetting(std::shared_ptr<BoolSwitchSetting> setting) {
    // The old observation ends first, so a row moved to another setting, or to none, no longer
    // answers the previous one.
    observer_.reset();
    if (setting) {
        // The observer holds the row weakly: a strong pointer would make the row own an observer
        // that owns the row, and neither would be released.
        std::weak_ptr<BoolSettingCell> weak = std::static_pointer_cast<BoolSettingCell>(shared_from_this());
        const Setting* sender = setting.get();
        observer_ = platform::NotificationCenter::defaultCenter().addObserver(
            ::settingChanged, sender, [weak](const platform::Notification&) {
                if (auto self = weak.lock()) self->settingChanged();
            });
    }
    setting_ = std::move(setting);
    // With no setting, the label and switch keep what they showed until the next one is set.
    if (!setting_) return;
    if (label_) {
        label_->setText(LanguageHandler::manager().stringForKey(setting_->key()));
        SettingsScreenFrame::applyFont(*label_);
    }
    if (switcher_) {
        switcher_->setOn(setting_->value(), false);
        switcher_->setEnabled(setting_->enabled());
    }
}

void BoolSettingCell::switchSetting(View*) {
    // Only stores the value. Passing the change on is left to settingChanged, so a change made
    // elsewhere takes the same path as a tap.
    if (setting_ && switcher_) setting_->setValue(switcher_->isOn());
}

void BoolSettingCell::settingChanged() {
    // What is passed on may reload the table, which lets this row's setting go.
    const auto setting = setting_;
    if (!setting) return;
    if (switcher_) {
        switcher_->setOn(setting->value(), true);
        switcher_->setEnabled(setting->enabled());
    }
    if (setting->key() == settingMusicOn) {
        // Without a delegate the music change goes no further.
        if (auto delegate = LanguageHandler::manager().delegate()) delegate->MusicChanged();
    } else if (setting->key() == settingKidMode) {
        platform::NotificationCenter::defaultCenter().post(kidModeChanged);
    }
}

void BoolSettingCell::prepareForReuse() { setSetting(nullptr); }
