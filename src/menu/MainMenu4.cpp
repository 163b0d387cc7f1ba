#include "menu/MainMenu4.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "cards/CardViewer.h"
#include "cards/CardViewerFactory.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/cards/CardsData.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "core/touch/TapRecognizingView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

using namespace platform::ui;

namespace {

std::shared_ptr<MainMenu4>& mm() {
    static auto* instance = new std::shared_ptr<MainMenu4>();
    return *instance;
}

// Guards currentSet_ against the download thread's reports.
std::mutex& currentSetMutex() {
    static auto* m = new std::mutex;
    return *m;
}

const Color kBackground = Color::rgb255(255, 246, 224);
const Color kText = Color::rgb255(70, 50, 40);

bool switchValue(const char* key) {
    auto setting = SettingsManager::manager().boolSwitchSettingForKey(key);
    return setting && setting->value();
}

}  // namespace

std::shared_ptr<MainMenu4> MainMenu4::init() {
    auto menu = std::make_shared<MainMenu4>(Key{});
    menu->setUp();
    if (!mm()) mm() = menu;
    return menu;
}

std::shared_ptr<MainMenu4> MainMenu4::firstInstance() { return mm(); }

MainMenu4::~MainMenu4() = default;

void MainMenu4::setUp() {
    defaultCards_ = CardSetsManager::manager().getDefaultCards();
    soundOn_ = switchValue(settingSoundOn);
    musicOn_ = switchValue(settingMusicOn);
    navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>(LanguageHandler::manager().stringForKey("BACK")));

    std::weak_ptr<MainMenu4> weak = std::static_pointer_cast<MainMenu4>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(notificationCardSetsUpdated, nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->cardsUpdated();
    }));
    // The desktop always multitasks, so the set is saved on the way to the background as well.
    for (const char* name : {kApplicationWillTerminateNotification, kApplicationDidEnterBackgroundNotification})
        observers_.push_back(center.addObserver(name, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->saveCurrentCardPos();
        }));
}

void MainMenu4::loadView() {
    ViewController::loadView();
    const auto& root = view();
    root->setBackgroundColor(kBackground);
    Rect bounds = root->bounds();
    double unit = bounds.size.height / 16;

    titleLabel_ = std::make_shared<Label>(Rect{{0, unit * 2}, {bounds.size.width, unit * 2.5}});
    titleLabel_->setText(platform::Bundle::displayName());
    titleLabel_->setFont(Font::named("PTSans-Bold", std::round(unit * 1.8)));
    titleLabel_->setTextColor(kText);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(titleLabel_);

    setsContainer_ = std::make_shared<View>(Rect{{0, unit * 5.5}, {bounds.size.width, unit * 6}});
    setsContainer_->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(setsContainer_);

    centerButton_ = std::make_shared<Button>(Rect{{bounds.size.width / 4, unit * 12.5}, {bounds.size.width / 2, unit * 2}});
    centerButton_->titleLabel().setFont(Font::named("PTSans-Bold", std::round(unit)));
    centerButton_->setTitleColor(kText);
    centerButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    root->addSubview(centerButton_);

    LanguageHandler::manager().setDelegate(std::static_pointer_cast<MainMenu4>(shared_from_this()));
    repopulateSetsContainer();
    refreshCenterButtonState();
}

void MainMenu4::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // It takes the delegate role back whenever it lays itself out.
    LanguageHandler::manager().setDelegate(std::static_pointer_cast<MainMenu4>(shared_from_this()));
    musicOn_ = switchValue(settingMusicOn);
}

void MainMenu4::LanguageChanged() {
    refreshCenterButtonState();
    if (auto back = navigationItem().backBarButtonItem()) back->setTitle(LanguageHandler::manager().stringForKey("BACK"));
    repopulateSetsContainer();
}

void MainMenu4::cardSetChangedState(CardSet& set, int /*state*/) {
    if (&set != currentSet().get()) return;
    if (platform::MainThread::isMainThread()) {
        refreshCenterButtonState();
        return;
    }
    std::weak_ptr<MainMenu4> weak = std::static_pointer_cast<MainMenu4>(shared_from_this());
    platform::MainThread::callAndWait([weak] {
        if (auto self = weak.lock()) self->refreshCenterButtonState();
    });
}

std::shared_ptr<CardSet> MainMenu4::currentSet() const {
    std::lock_guard<std::mutex> lock(currentSetMutex());
    return currentSet_;
}

void MainMenu4::setCurrentSet(const std::shared_ptr<CardSet>& set) {
    std::shared_ptr<CardSet> old;
    {
        std::lock_guard<std::mutex> lock(currentSetMutex());
        if (set == currentSet_) return;
        old = currentSet_;
        currentSet_ = set;
    }
    if (old && old->delegate().get() == this) old->setDelegate(nullptr);
    if (set) set->setDelegate(std::static_pointer_cast<MainMenu4>(shared_from_this()));
    refreshCenterButtonState();
}

void MainMenu4::saveCurrentCardPos() {
    auto set = currentSet();
    platform::UserDefaults::standard().setString(kLastUsedCardSetKey, set ? set->setId() : kNoSetCurrent);
}

void MainMenu4::refreshCenterButtonState() {
    if (!centerButton_) return;
    auto set = currentSet();
    std::string title;
    if (set) {
        switch (set->state()) {
            case CardSet::kNotDownloaded: title = platform::LocalizedStrings::get("MAIN_MENU_DOWNLOAD"); break;
            case CardSet::kDownloading: {
                char text[16];
                std::snprintf(text, sizeof text, "%3d%%", int(set->downloadProgress() * 100));
                title = text;
                break;
            }
            case CardSet::kDownloaded: title = set->name(); break;
        }
    }
    centerButton_->setTitle(title);
    centerButton_->setHidden(!set);
}

std::string MainMenu4::centerButtonTitle() const { return centerButton_ ? centerButton_->title() : std::string(); }

void MainMenu4::repopulateSetsContainer() {
    if (!setsContainer_) return;
    while (!setsContainer_->subviews().empty()) setsContainer_->subviews().back()->removeFromSuperview();
    Rect bounds = setsContainer_->bounds();
    auto sets = CardSetsManager::manager().cardSets();
    double rowHeight = std::min(bounds.size.height / 4, sets.empty() ? 0.0 : bounds.size.height / double(sets.size()));
    double y = 0;
    std::weak_ptr<MainMenu4> weak = std::static_pointer_cast<MainMenu4>(shared_from_this());
    for (const auto& set : sets) {
        auto row = std::make_shared<TapRecognizingView>(Rect{{0, y}, {bounds.size.width, rowHeight}});
        row->setAutoresizingMask(AutoresizingFlexibleWidth);
        std::weak_ptr<CardSet> weakSet = set;
        row->setTapAction([weak, weakSet] {
            auto self = weak.lock();
            auto tapped = weakSet.lock();
            if (self && tapped) self->openSet(tapped);
        });
        auto label = std::make_shared<Label>(row->bounds());
        label->setText(set->name());
        label->setFont(Font::named("PTSans-Regular", std::round(rowHeight * 0.6)));
        label->setTextColor(kText);
        label->setTextAlignment(TextAlignment::Center);
        label->setAutoresizingMask(AutoresizingFlexibleWidth);
        label->setUserInteractionEnabled(false);
        row->addSubview(label);
        setsContainer_->addSubview(row);
        y += rowHeight;
    }
}

void MainMenu4::openSet(const std::shared_ptr<CardSet>& set) {
    setCurrentSet(set);
    if (!set->isDownloaded()) return;  // the centre button shows that it needs a download
    CardSetsManager::manager().setCurrentCardSet(set);
    auto viewer = CardViewerFactory::viewer();
    // The window is always landscape: a set without landscape pictures is shown over the menu.
    auto* navigation = navigationController();
    if (navigation && set->supportsLandscape()) navigation->pushViewController(viewer, true);
    else presentModalViewController(viewer, true);
}

std::vector<std::string> MainMenu4::shownSetNames() const {
    std::vector<std::string> names;
    if (!setsContainer_) return names;
    for (const auto& row : setsContainer_->subviews())
        for (const auto& view : row->subviews())
            if (auto label = std::dynamic_pointer_cast<Label>(view)) names.push_back(label->text());
    return names;
}

void MainMenu4::cardsUpdated() { repopulateSetsContainer(); }
