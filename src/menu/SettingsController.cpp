/*
 * Drives a settings table in which each section holds one row and the section number, read as an
 * Entry, decides the row's title, its cell and the screen a tap pushes. What lies directly beneath
 * on the navigation stack steers the rest: an alphabet table there turns music on when the view
 * loads and off in quit, and quit may exchange that table or card viewer before popping. A changed
 * language or a reset ends in valueChanged, which reads the texts again.
 */
#include "menu/SettingsController.h"

#include <typeinfo>

#include "cards/AlphabetTableFactory.h"
#include "cards/CardViewerFactory.h"
#include "cards/CardsController.h"
#include "cards/EAGLTableController.h"
#include "cards/EMEAGLCardsController.h"
#include "cards/MLTableController.h"
#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "games/MatchSettingsController.h"
#include "games/MatchSettingsController3.h"
#include "games/MatchSettingsController4.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "settings/AboutSettingsController.h"
#include "settings/AlphabetsSettingsController.h"
#include "settings/SetPickController.h"
#include "settings/SettingsScreenFrame.h"
#include "settings/SoundSettingsController.h"
#include "settings/ValueListSettingController.h"

using namespace platform::ui;

namespace {

std::string text(const std::string& key) { return SettingsScreenFrame::text(key); }

// Compares the dynamic type itself, so a class derived from T does not match, as it would with
// dynamic_cast. The swap logic needs this to tell the two tables, and the two viewers, apart.
template <typename T>
bool isExactly(const ViewController& screen) {
    return typeid(screen) == typeid(T);
}

bool isAlphabetTable(const ViewController& screen) {
    return isExactly<MLTableController>(screen) || isExactly<EAGLTableController>(screen);
}

bool isCardViewer(const ViewController& screen) {
    return isExactly<CardsController>(screen) || isExactly<EMEAGLCardsController>(screen);
}

// The menu is reached only through the language handler's delegate; with no delegate set the call
// is dropped. The member pointer still dispatches virtually, so the delegate's own override runs.
void sendMusicCall(void (LanguageHandlerDelegate::*call)()) {
    if (auto menu = LanguageHandler::manager().delegate()) (menu.get()->*call)();
}

}  // namespace

SettingsController::SettingsController() {
    backButton_ = std::make_shared<Button>(ButtonType::BackArrow);
    backButton_->setTitle(text("BACK"));
    backButton_->addTarget(this, [this](Control&) { quit(backButton_.get()); }, ControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(backButton_));
    resetObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        settingsReset, nullptr, [this](const platform::Notification&) { settingsDidReset(); });
}

SettingsController::~SettingsController() = default;

// Counts from the top of the stack, so the answer is right only while the hub is the topmost
// screen. With menu, table, hub the size is 3 and index 1, the table, is returned; with the hub
// alone there is nothing below.
ViewController* SettingsController::screenBelow() const {
    auto* navigation = navigationController();
    if (!navigation) return nullptr;
    const auto& screens = navigation->viewControllers();
    return screens.size() < 2 ? nullptr : screens[screens.size() - 2].get();
}

void SettingsController::loadView() {
    auto self = std::static_pointer_cast<SettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, {}, self, self);
    // Asked for when the view loads and not on each appearance, so coming back from a pushed
    // settings screen does not request the music again.
    auto* below = screenBelow();
    if (below && isAlphabetTable(*below)) sendMusicCall(&LanguageHandlerDelegate::ForcePlay);
}

// Runs again on each return from a pushed screen, so the breadcrumb names the hub once more and
// the bar is shown even if that screen hid it.
void SettingsController::viewWillAppear(bool animated) {
    CrashBreadcrumb::enter(kBreadcrumb);
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
}

void SettingsController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    SettingsManager::manager().save();
}

int SettingsController::numberOfSectionsInTableView(TableView&) { return kEntriesCount; }

int SettingsController::numberOfRowsInSection(TableView&, int) { return 1; }

std::optional<double> SettingsController::heightForRowAtIndexPath(TableView&, const IndexPath&) {
    return SettingsScreenFrame::kRowHeight;
}

std::optional<double> SettingsController::heightForHeaderInSection(TableView&, int) { return kHeaderHeight; }

std::shared_ptr<TableViewCell> SettingsController::cellForRowAtIndexPath(TableView& tableView,
                                                                         const IndexPath& indexPath) {
    // One reuse identifier per section keeps the flags in the language row: a shared identifier
    // could hand a cell with flags to another entry.
    const std::string identifier = "mainCell" + std::to_string(indexPath.section);
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
        if (indexPath.section == kLanguage) {
            for (int d = 0; d < 3; ++d) {
                auto flag = std::make_shared<ImageView>(Image::named("flag" + std::to_string(d) + ".png"));
                // Flags are 48 wide at a step of 52, which leaves 4 points between them: they
                // start at 200, 252 and 304.
                flag->setFrame({200.0 + 52 * d, 5, 48, 32});
                cell->contentView().addSubview(flag);
            }
        }
    }
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    // Set for reused cells as well as new ones, because a reload after a language change must
    // replace the old title.
    cell->textLabel().setText(text("MENU_TITLE_" + std::to_string(indexPath.section)));
    SettingsScreenFrame::applyFont(cell->textLabel());
    return cell;
}

std::shared_ptr<ViewController> SettingsController::screenForEntry(int entry) {
    switch (entry) {
        case kSound: return std::make_shared<SoundSettingsController>();
        case kAlphabets: return std::make_shared<AlphabetsSettingsController>();
        case kPairs: return std::make_shared<MatchSettingsController>();
        case kTriples: return std::make_shared<MatchSettingsController3>();
        case kQuads: return std::make_shared<MatchSettingsController4>();
        case kAbout: return std::make_shared<AboutSettingsController>();
        case kLanguage: {
            // With the hub as its delegate, the picker reports a choice to valueChanged, which
            // redraws the hub's texts beneath it.
            auto picker = std::make_shared<ValueListSettingController>(
                SettingsManager::manager().valueListSettingForKey(settingAppLanguage));
            picker->setDelegate(std::static_pointer_cast<SettingsController>(shared_from_this()));
            return picker;
        }
        default: return nullptr;
    }
}

void SettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Reset has no screen of its own, so it is taken out before screenForEntry, which would answer
    // nullptr for it.
    if (indexPath.section == kReset) {
        askReset();
        return;
    }
    auto screen = screenForEntry(indexPath.section);
    auto* navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

void SettingsController::askReset() {
    // The alert keeps the hub alive until it is answered.
    auto self = std::static_pointer_cast<SettingsController>(shared_from_this());
    SettingsScreenFrame::confirm("ARE_YOU_SURE_SETS", [self] {
        SettingsManager::manager().reset();
        // The reset announced itself before it applied the restored language: the rows and titles
        // are read once more, now in that language.
        self->valueChanged();
    });
}

// Handles a reset from whatever source. For one confirmed in askReset this is the first of two
// refreshes, the second following once reset() has returned.
void SettingsController::settingsDidReset() { valueChanged(); }

void SettingsController::valueChanged() {
    // The reset observer is registered in the constructor, so this can run before loadView has
    // made the table.
    if (tableView_) tableView_->reloadData();
    setTitle(text("SETTINGS"));
    backButton_->setTitle(text("BACK"));
}

// Decides by comparing two booleans, what the settings want and what is there; equal means the
// screen stays. If the OpenGL table is wanted and the one below is an EAGLTableController, both
// are true and nullptr comes back.
std::shared_ptr<ViewController> SettingsController::replacementFor(ViewController& below) {
    if (isAlphabetTable(below)) {
        if (AlphabetTableFactory::wantsOpenGLTable() == isExactly<EAGLTableController>(below)) return nullptr;
        return AlphabetTableFactory::table();
    }
    if (!isCardViewer(below)) return nullptr;
    // rfind with position 0 can match only at the start, so this tests whether the class name
    // begins with "EMEAGL".
    const bool wantsBook = CardViewerFactory::viewerClassName().rfind("EMEAGL", 0) == 0;
    if (wantsBook == isExactly<EMEAGLCardsController>(below)) return nullptr;
    // A viewer of an empty deck shows no card to open the other viewer on.
    auto card = static_cast<CardViewer&>(below).currentCard();
    if (!card) return nullptr;
    auto set = card->set();
    // The new viewer is given the set and card of the old one, so the user returns to the card
    // they left.
    return CardViewerFactory::viewerWithSetId(set ? set->setId() : std::string(), card->cardId());
}

void SettingsController::quit(View*) {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Replacing the stack may leave the hub with no other owner until the pop is done.
    auto self = shared_from_this();
    // The order matters: the music check and the replacement both need the old screen, which the
    // new stack no longer holds. Menu, old table, hub becomes menu, new table, hub without
    // animation, so the animated pop that follows uncovers the new table.
    if (auto* below = screenBelow()) {
        if (isAlphabetTable(*below)) sendMusicCall(&LanguageHandlerDelegate::ForceStop);
        if (auto replacement = replacementFor(*below))
            navigation->setViewControllers({navigation->viewControllers().front(), replacement, self}, false);
    }
    navigation->popViewController(true);
}

// Does the pop alone; stopping the music and swapping the screen below belong to quit.
void SettingsController::goBack() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void SettingsController::setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) {
    SetPickController::pushScreenForPickedSet(picker, pickedSet);
}
