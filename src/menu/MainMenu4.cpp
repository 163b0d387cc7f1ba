/*
 * Shows the main menu as one background view holding two containers, the start screen and the shop
 * carousel, and moves between them by setting currentScreen_ and laying everything out again. Sets
 * come from CardSetsManager; CarouselPositions turns pages into sets or games, and showPage and
 * setCurrentSet keep the page, the current set and the turned tile in agreement. Tapping a tile's
 * front turns it over once its set is downloaded; its back opens cards, the alphabet or a game.
 * Music can be opened on a worker thread but plays from the main thread, where a generation
 * counter discards outdated starts.
 */
#include "menu/MainMenu4.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <thread>

#include "cards/AlphabetTableFactory.h"
#include "cards/CardViewer.h"
#include "cards/CardViewerFactory.h"
#include "cards/SettingsLink.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/cards/ExactNameImage.h"
#include "core/cards/ImageHelpers.h"
#include "core/base/RandomGenerators.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "core/settings/TextFormat.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "games/GameScreen.h"
#include "games/GameScreen3.h"
#include "games/GameScreen4.h"
#include "menu/Ball.h"
#include "menu/Coon.h"
#include "menu/ScrollViewExtender.h"
#include "menu/ShopItemView.h"
#include "menu/ShopSubmenu.h"
#include "menu/Yacht.h"
#include "menu/ZQPageControl.h"
#include "menu/balloon.h"
#include "menu/rocket.h"
#include "sharing/FacebookSharer.h"
#include "sharing/TwitterSharer.h"
#include "vkontakte/VKontakteSharer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/Analytics.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

using namespace platform::ui;

namespace {

// The first menu made, held strongly from then on. The holder is allocated once and not deleted,
// so no menu is destroyed during static destruction at exit.
std::shared_ptr<MainMenu4>& mm() {
    static auto* instance = new std::shared_ptr<MainMenu4>();
    return *instance;
}

// Once per process: the start screen's fade-in and the restore from "lastUsedCardSet".
bool firstAppear = true;
bool firstShopping = true;

const Color kShadowColor = Color::rgb255(0, 150, 1);
const char* const kLanguageParameter = "Язык интерфейса";

bool isTablet() { return platform::Device::current().isTablet(); }

// A setting that is missing counts as off.
bool switchValue(const char* key) {
    auto setting = SettingsManager::manager().boolSwitchSettingForKey(key);
    return setting && setting->value();
}

// A custom button showing the picture, its darkened copy while pressed, acting on touch-up inside.
std::shared_ptr<Button> pictureButton(const std::shared_ptr<Image>& picture, bool darkenWhenPressed,
                                      std::function<void()> action) {
    auto button = std::make_shared<Button>(ButtonType::Custom);
    button->setImage(picture);
    if (darkenWhenPressed && picture) button->setImage(ImageHelpers::highlitedImage(picture), ControlStateHighlighted);
    button->addTarget(button.get(), [action = std::move(action)](Control&) { action(); }, ControlEventTouchUpInside);
    return button;
}

Size sizeOf(const std::shared_ptr<Image>& image) { return image ? image->size() : Size(); }

using CarouselGeometry = CarouselPositions::Geometry;

CarouselGeometry carouselGeometry() { return CarouselPositions::geometry(isTablet()); }

}  // namespace

// Construction takes two steps because setUp hands out weak pointers to the menu, and
// shared_from_this works only once a shared_ptr owns the object. The first menu made becomes
// firstInstance; later ones are simply returned.
std::shared_ptr<MainMenu4> MainMenu4::init() {
    auto menu = std::make_shared<MainMenu4>(Key{});
    menu->setUp();
    if (!mm()) mm() = menu;
    return menu;
}

std::shared_ptr<MainMenu4> MainMenu4::firstInstance() { return mm(); }

void MainMenu4::resetOncePerProcessForTesting() {
    firstAppear = true;
    firstShopping = true;
}

// The timer's action holds the menu weakly and so does not keep it alive; the repeating timer is
// ended here together with its menu.
MainMenu4::~MainMenu4() {
    if (figureTimer_) figureTimer_->invalidate();
}

std::shared_ptr<MainMenu4> MainMenu4::self() { return std::static_pointer_cast<MainMenu4>(shared_from_this()); }

// Wraps a member function for buttons, observers and the timer. The weak pointer avoids a cycle,
// since the menu owns the buttons and they hold the action, and makes a call after the menu's end
// do nothing.
std::function<void()> MainMenu4::action(void (MainMenu4::*operation)()) {
    std::weak_ptr<MainMenu4> weak = self();
    return [weak, operation] {
        if (auto menu = weak.lock()) ((*menu).*operation)();
    };
}

void MainMenu4::setUp() {
    currentScreen_ = kScreenInit;
    defaultCards_ = CardSetsManager::manager().getDefaultCards();
    musicOn_ = switchValue(settingMusicOn);
    justFromSettings_ = false;
    navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>(LanguageHandler::manager().stringForKey("BACK")));

    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(notificationCardSetsUpdated, nullptr,
                                            [run = action(&MainMenu4::cardsUpdated)](const platform::Notification&) { run(); }));
    // The desktop always multitasks, so the set is saved on the way to the background as well.
    for (const char* name : {kApplicationWillTerminateNotification, kApplicationDidEnterBackgroundNotification})
        observers_.push_back(center.addObserver(
            name, nullptr, [run = action(&MainMenu4::saveCurrentCardPos)](const platform::Notification&) { run(); }));
}

// --- view construction ---

void MainMenu4::loadView() {
    gameNumber_ = 0;
    currentCardSets_ = CardSetsManager::manager().cardSets();
    LanguageHandler::manager().setDelegate(self());

    const auto& device = platform::Device::current();
    background_ = std::make_shared<ImageView>(Rect(0, 0, device.screenWidth(), device.screenHeight()));
    background_->setImage(ImageHelpers::imageWithResourceName("backgrounds/background3.png"));
    background_->setUserInteractionEnabled(true);
    setView(background_);

    buildStartScreen();
    buildShopScreen();

    // The logo stays where it is placed here.
    const Size logo = isTablet() ? Size(680, 280) : Size(318, 131);
    logoButton_->setFrame({0, 0, logo.width, logo.height});
    logoButton_->setCenter({device.screenWidth() / 2, device.screenHeight() * 2 / 5});

    buildFigures();
}

void MainMenu4::buildStartScreen() {

    initialScreenContainer_ = std::make_shared<View>();
    initialScreenContainer_->setBackgroundColor(Color::clear());
    background_->addSubview(initialScreenContainer_);

    logoButton_ = pictureButton(nullptr, false, action(&MainMenu4::goShop));
    initialScreenContainer_->addSubview(logoButton_);

    auto toggle = ExactNameImage::named("popup_button/popup_button%@.png");
    submenuButton_ = pictureButton(toggle, true, action(&MainMenu4::toggleSubmenu));
    submenuButtonSize_ = toggle ? ExactNameImage::sizeOf(*toggle) : Size();
    initialScreenContainer_->addSubview(submenuButton_);

    std::vector<std::shared_ptr<Button>> shareButtons;
    const std::pair<const char*, void (MainMenu4::*)()> shares[] = {{"main_menu/facebook%@.png", &MainMenu4::postToFacebook},
                                                                    {"main_menu/vkontakte%@.png", &MainMenu4::postToVKontakte},
                                                                    {"main_menu/twitter%@.png", &MainMenu4::postToTwitter}};
    for (const auto& [format, post] : shares) shareButtons.push_back(pictureButton(ExactNameImage::named(format), false, action(post)));
    submenu_ = std::make_shared<ShopSubmenu>(shareButtons);
    initialScreenContainer_->addSubview(submenu_);
    initialScreenContainer_->sendSubviewToBack(submenu_.get());

    startButton_ = pictureButton(nullptr, false, action(&MainMenu4::goShop));
    initialScreenContainer_->addSubview(startButton_);
    // startButton_ was made without a picture, so this must come before its size is read; reading
    // first would leave an empty size for layoutFrames.
    setLanguagePictures();
    startButtonSize_ = sizeOf(startButton_->image());

    auto settings = ImageHelpers::imageWithResourceName("main_menu/settings.png");
    settingsButton_ = pictureButton(settings, true, action(&MainMenu4::showSettings));
    settingsButtonSize_ = sizeOf(settings);
    initialScreenContainer_->addSubview(settingsButton_);
}

void MainMenu4::buildShopScreen() {
    const bool tablet = isTablet();

    shopContainer_ = std::make_shared<View>();
    shopContainer_->setBackgroundColor(Color::clear());
    background_->addSubview(shopContainer_);

    setsExtender_ = std::make_shared<ScrollViewExtender>();
    shopContainer_->addSubview(setsExtender_);

    setsContainer_ = std::make_shared<ScrollView>();
    setsContainer_->setPagingEnabled(true);
    setsContainer_->setAlwaysBounceHorizontal(true);
    setsContainer_->setShowsHorizontalScrollIndicator(false);
    // The scroll view is one page wide; without clipping, the neighbouring tiles stay visible on
    // both sides of it.
    setsContainer_->setClipsToBounds(false);
    setsContainer_->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(self()));
    setsContainer_->setAlpha(0);
    setsExtender_->addSubview(setsContainer_);
    setsExtender_->setScrollView(setsContainer_);

    pageControl_ = std::make_shared<ZQPageControl>();
    shopContainer_->addSubview(pageControl_);

    backButton_ = pictureButton(ImageHelpers::imageWithResourceName("main_menu/back.png"), true,
                                action(&MainMenu4::goInitial));
    shopContainer_->addSubview(backButton_);

    centerButton_ = pictureButton(nullptr, false, action(&MainMenu4::performCenterButtonAction));
    auto& title = centerButton_->titleLabel();
    title.setFont(Font::named("PTSans-Bold", tablet ? 30 : 20));
    title.setNumberOfLines(2);
    title.setLineBreakMode(LineBreakMode::WordWrap);
    title.setTextAlignment(TextAlignment::Center);
    title.setShadowOffset({-1, 1});
    centerButton_->setTitleColor(Color::white());
    centerButton_->setTitleShadowColor(kShadowColor);
    shopContainer_->addSubview(centerButton_);
    centerButtonSize_ = tablet ? Size(320, 110) : Size(160, 55);

    centerButtonLoadingIndicator_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    centerButtonLoadingIndicator_->setHidesWhenStopped(true);
    shopContainer_->addSubview(centerButtonLoadingIndicator_);

    auto settings = ImageHelpers::imageWithResourceName("main_menu/settings.png");
    secondSettingsButton_ = pictureButton(settings, true, action(&MainMenu4::showSettings));
    const Size se = sizeOf(settings);
    secondSettingsButton_->setFrame(tablet ? Rect(1024 - 55 - se.width, 600, se.width, se.height)
                                           : Rect(480 - 15 - se.width, 240, se.width, se.height));
    shopContainer_->addSubview(secondSettingsButton_);
}

void MainMenu4::buildFigures() {
    anims_ = {std::make_shared<Ball>(), std::make_shared<balloon>(), std::make_shared<rocket>(), std::make_shared<Coon>(),
              std::make_shared<Yacht>()};
    for (const auto& figure : anims_) {
        figure->setAlpha(0);
        background_->addSubview(figure);
    }
    // The view is built once (nothing unloads it here), so the timer is scheduled once.
    figureTimer_ = platform::Timer::schedule(kFigureInterval, true, action(&MainMenu4::restartAnimation));
}

// --- appearance and layout ---

void MainMenu4::writeBreadcrumb() const {
    // Copies the first four bytes of the screen code as characters; the fifth byte stays zero and
    // ends the string. goShop and goInitial call this before changing currentScreen_, so their
    // breadcrumb names the screen being left.
    char code[5] = {};
    std::memcpy(code, &currentScreen_, 4);
    char text[64];
    std::snprintf(text, sizeof text, kBreadcrumbFormat, code);
    CrashBreadcrumb::enter(text, true);
}

void MainMenu4::viewWillAppear(bool animated) {
    writeBreadcrumb();
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    correctImagesForOrientation(interfaceOrientation());
    correctViewForInterfaceOrientation(interfaceOrientation());
    musicOn_ = switchValue(settingMusicOn);
    // The flag is used up by one appearance. After the settings the tune is still playing, while
    // cards, the alphabet and the games stopped it, so those returns start it again.
    if (justFromSettings_) justFromSettings_ = false;
    else startMusicInBackground();
}

// The fade runs for the first appearance in the process. submenuButton_ fades in too but stays
// blank, because correctViewForInterfaceOrientation gives its image view alpha 0.
void MainMenu4::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (!firstAppear) return;
    firstAppear = false;
    for (const auto& button : {submenuButton_, startButton_, settingsButton_}) button->setAlpha(0);
    View::animate(kFadeInDuration, [this] {
        for (const auto& button : {submenuButton_, startButton_, settingsButton_}) button->setAlpha(1);
    });
}

bool MainMenu4::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft;
}

void MainMenu4::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double /*duration*/) {
    correctImagesForOrientation(orientation);
    correctViewForInterfaceOrientation(orientation);
}

void MainMenu4::correctImagesForOrientation(InterfaceOrientation orientation) {
    background_->setImage(ImageHelpers::backgroundImageForOrientation(orientation));
}

// Brings the whole view in line with currentScreen_, the orientation and the language. goShop and
// goInitial call it inside an animation block, so the changes of frame and alpha made here become
// the slide and fade between the screens.
void MainMenu4::correctViewForInterfaceOrientation(InterfaceOrientation orientation) {
    LanguageHandler::manager().setDelegate(self());
    if (auto back = navigationItem().backBarButtonItem()) back->setTitle(LanguageHandler::manager().stringForKey("BACK"));

    const auto& device = platform::Device::current();
    double width = device.screenWidth(), height = device.screenHeight();
    // The screen size is taken as landscape: 1024 by 768 becomes 768 by 1024 in portrait.
    if (isPortrait(orientation)) std::swap(width, height);

    showScreen(width, height);
    layoutFrames(width, height);
    // This and the popup's placing read frames that layoutFrames has just set, so they must follow
    // it.
    centerButtonLoadingIndicator_->setCenter(centerButton_->center());
    submenu_->placeWithView(*submenuButton_);
    // The share popup is kept out of reach: its toggle takes no touches and shows nothing.
    submenuButton_->setEnabled(false);
    submenuButton_->imageView().setAlpha(0);
    setLanguagePictures();
}

void MainMenu4::showScreen(double width, double height) {
    if (currentScreen_ == kScreenShop) {
        initialScreenContainer_->setAlpha(0);
        // One screen width to the left, so the start screen slides out when animated; the shop
        // stays in place and fades.
        initialScreenContainer_->setFrame({-width, 0, width, height});
        shopContainer_->setAlpha(1);
        shopContainer_->setFrame({0, 0, width, height});
        for (const auto& figure : anims_) figure->removeFromSuperview();
        return;
    }
    initialScreenContainer_->setAlpha(1);
    initialScreenContainer_->setFrame({0, 0, width, height});
    shopContainer_->setAlpha(0);
    shopContainer_->setFrame({0, 0, width, height});
    for (const auto& figure : anims_) background_->addSubview(figure);
    canShowAnimation_ = true;
}

// Order matters within each branch: the centre button takes its y from the back button, and the
// page control from the centre button. On a 480-wide phone the centre button starts at x (480 -
// 160) / 2 = 160, y 240, and the page control at y 220.
void MainMenu4::layoutFrames(double W, double H) {
    const Size sb = submenuButtonSize_, st = startButtonSize_, se = settingsButtonSize_;
    const CarouselGeometry geometry = carouselGeometry();
    if (isTablet()) {
        submenuButton_->setFrame({55, H - 40 - sb.height, sb.width, sb.height});
        startButton_->setFrame({W / 2 - st.width / 2, H - 30 - st.height, st.width, st.height});
        settingsButton_->setFrame({W - 55 - se.width, 600, se.width, se.height});
        backButton_->setFrame({35, 600, 151, 121});
        centerButton_->setFrame({(W - 250) / 2, backButton_->frame().y(), 250, 80});
        setsExtender_->setFrame({0, 100, W, 452});
        pageControl_->setFrame({0, centerButton_->frame().y() - 30, W, 20});
    } else {
        submenuButton_->setFrame({15, H - 20 - sb.height, sb.width, sb.height});
        startButton_->setFrame({W / 2 - st.width / 2, H - 20 - st.height, st.width, st.height});
        settingsButton_->setFrame({W - 15 - se.width, 240, se.width, se.height});
        backButton_->setFrame({15, 240, 71, 57});
        centerButton_->setFrame({(W - 160) / 2, backButton_->frame().y(), 160, 55});
        setsExtender_->setFrame({0, 10, W, 200});
        pageControl_->setFrame({0, centerButton_->frame().y() - 20, W, 20});
    }
    // The scroll view is as wide as one page, because paging moves by its width. On a 480-wide
    // phone it starts at (480 - 250) / 2 = 115, and with the tile's own 25 of margin the current
    // tile begins at 140 and is centred at 240.
    setsContainer_->setFrame({(W - geometry.page()) / 2, 0, geometry.page(), geometry.tile});
}

// A language other than "rus" and "eng" gets the English logo with the plain start picture.
void MainMenu4::setLanguagePictures() {
    const std::string language = LanguageHandler::manager().curLang();
    logoButton_->setImage(
        ImageHelpers::imageWithResourceName(language == "rus" ? "main_menu/logo.png" : "main_menu/logo_eng.png"));
    startButton_->setImage(
        ImageHelpers::imageWithResourceName(language == "eng" ? "main_menu/start-eng.png" : "main_menu/start.png"));
}

// --- the switch between the two screens ---

void MainMenu4::goShop() {
    writeBreadcrumb();
    currentScreen_ = kScreenShop;
    currentCardSets_ = CardSetsManager::manager().cardSets();
    // The set is chosen before the carousel is rebuilt, because repopulateSetsContainer scrolls to
    // the current set. The first visit restores the saved set; later visits, also from another
    // menu in the same process, take whatever the current page now shows.
    if (firstShopping) {
        firstShopping = false;
        restoreLastUsedSet();
    } else {
        setCurrentSetAtTunePage();
    }
    repopulateSetsContainer();
    View::animate(View::kDefaultAnimationDuration, [this] {
        setsContainer_->setAlpha(1);
        correctViewForInterfaceOrientation(interfaceOrientation());
    });
}

// Three outcomes: with nothing saved the first set becomes current, kNoSetCurrent selects a game,
// and a saved id that is no longer in the list leaves the current set as it was.
void MainMenu4::restoreLastUsedSet() {
    auto& defaults = platform::UserDefaults::standard();
    if (!defaults.hasKey(kLastUsedCardSetKey)) {
        if (!currentCardSets_.empty()) setCurrentSet(currentCardSets_.front());
        return;
    }
    const std::string last = defaults.stringForKey(kLastUsedCardSetKey);
    if (last == kNoSetCurrent) {
        setCurrentSet(nullptr);
        return;
    }
    for (const auto& set : currentCardSets_)
        if (set->setId() == last) {
            setCurrentSet(set);
            return;
        }
}

void MainMenu4::goInitial() {
    writeBreadcrumb();
    currentScreen_ = kScreenInit;
    View::animate(View::kDefaultAnimationDuration, [this] {
        setsContainer_->setAlpha(0);
        correctViewForInterfaceOrientation(interfaceOrientation());
    });
}

// --- navigation ---

void MainMenu4::sendUsageEvent(const std::string& name, const std::string& key, const std::string& value) const {
    const platform::Dictionary parameters{{key, platform::Value(value)},
                                          {kLanguageParameter, platform::Value(LanguageHandler::manager().curLang())}};
    platform::services::Analytics::first()->logEvent(name, parameters);
    platform::services::Analytics::second()->logEvent(name, parameters);
}

void MainMenu4::goCardsForSet(const std::shared_ptr<CardSet>& set) {
    if (!set) return;
    stopMusic();
    CardSetsManager::manager().setCurrentCardSet(set);
    auto viewer = CardViewerFactory::viewer();
    const bool portrait = isPortrait(interfaceOrientation());
    auto* navigation = navigationController();
    // A modal screen is used where the set cannot be shown in the present orientation, for example
    // a landscape-only set in portrait, and where there is no navigation controller to push onto.
    if ((!set->supportsPortrait() && portrait) || (!set->supportsLandscape() && !portrait) || !navigation)
        presentModalViewController(viewer, true);
    else
        navigation->pushViewController(viewer, true);
    sendUsageEvent("Открытие карточек", "Название сета", set->name());
}

void MainMenu4::goAlphabetForSet(const std::shared_ptr<CardSet>& set) {
    if (!set) return;
    stopMusic();
    CardSetsManager::manager().setCurrentCardSet(set);
    if (auto* navigation = navigationController()) navigation->pushViewController(AlphabetTableFactory::table(), true);
    sendUsageEvent("Открытие алфавита", "Название сета", set->name());
}

namespace {
// Game needs a static initWithDifficulty that returns a view controller. The carousel passes
// levels 0 to 3.
template <class Game>
void openGame(MainMenu4& menu, int level) {
    menu.stopMusic();
    if (auto* navigation = menu.navigationController()) navigation->pushViewController(Game::initWithDifficulty(level), true);
}
}  // namespace

void MainMenu4::playSorvaniWithDifficulty(int level) {
    openGame<GameScreen>(*this, level);
    sendUsageEvent("Найди пару", "Уровень", std::to_string(level));
}

void MainMenu4::playSorvani3WithDifficulty(int level) {
    openGame<GameScreen3>(*this, level);
    sendUsageEvent("Найди тройню", "Уровень", std::to_string(level));
}

void MainMenu4::playSorvani4WithDifficulty(int level) {
    openGame<GameScreen4>(*this, level);
    sendUsageEvent("Найди четверню", "Уровень", std::to_string(level));
}

// justFromSettings_ is set just when the settings really opened; otherwise the next appearance,
// coming from elsewhere, would skip its music.
void MainMenu4::showSettings() {
    // The music goes on under the settings; coming back must not start it again.
    if (SettingsLink::openFrom(*this)) justFromSettings_ = true;
}

// --- what the menu keeps ---

void MainMenu4::saveCurrentCardPos() {
    // A null set means a game is current; kNoSetCurrent is stored for it, without the game's
    // number, and restoreLastUsedSet turns it back into no set.
    auto set = currentSet();
    platform::UserDefaults::standard().setString(kLastUsedCardSetKey, set ? set->setId() : kNoSetCurrent);
}

void MainMenu4::restartAnimation() {
    if (!canShowAnimation_ || anims_.empty()) return;
    // A figure may be picked while it still moves; its own setMove decides what then happens: Ball
    // ignores the call, Coon starts over. The cast keeps the remainder in range even for a
    // negative random number.
    anims_[size_t(RandomGenerators::rand()) % anims_.size()]->setMove();
}

void MainMenu4::playLetter(const std::string& cardId) {
    if (!defaultCards_) return;
    if (auto card = defaultCards_->cardWithSetId("0", cardId)) card->playLetter();
}

// --- music ---

namespace {
std::function<void(bool)>& musicWorkerHook() {
    static auto* hook = new std::function<void(bool)>;
    return *hook;
}
}  // namespace

void MainMenu4::setMusicWorkerHookForTesting(std::function<void(bool)> hook) { musicWorkerHook() = std::move(hook); }

// Runs on a worker thread or on the main thread, and so uses no member of the menu. A tune that
// cannot be opened is logged and gives nullptr, which playTune takes as silence.
std::shared_ptr<platform::audio::AudioPlayer> MainMenu4::openTune() {
    const std::string path = platform::FileUtil::join(platform::Bundle::path(), kTuneResource);
    platform::Log::debug(path);
    auto player = platform::audio::AudioPlayer::create(path);
    if (!player) {
        platform::Log::line("No background music: cannot open " + path);
        return nullptr;
    }
    player->setNumberOfLoops(kTuneLoops);
    player->prepareToPlay();
    return player;
}

// Main thread: the player replaces the one before and plays.
void MainMenu4::playTune(std::shared_ptr<platform::audio::AudioPlayer> player) {
    // Stopping first keeps two tunes from sounding together. A null player still replaces the old
    // one.
    if (myPlayer_) myPlayer_->stop();
    myPlayer_ = std::move(player);
    if (myPlayer_) myPlayer_->play();
}

// Opens the tune on the calling thread. Raising musicGeneration_ makes a background start that is
// still under way drop its player.
void MainMenu4::startMusic() {
    if (!musicOn_) return;
    ++musicGeneration_;
    playTune(openTune());
}

void MainMenu4::startMusicInBackground() {
    if (!musicOn_) return;
    // Each start and stop raises the counter, and the player is accepted only under the number it
    // was started with. If starts 5 and 6 overlap, the player opened for 5 finds 6 and is dropped,
    // whichever worker finishes first.
    const uint64_t generation = ++musicGeneration_;
    std::weak_ptr<MainMenu4> weak = self();
    std::thread([weak, generation, hook = musicWorkerHook()] {
        if (hook) hook(false);
        auto player = openTune();
        // The player belongs to the main thread: only the last start plays, and none after a stop.
        platform::MainThread::post([weak, generation, player]() mutable {
            auto menu = weak.lock();
            // Checked on the main thread, when the player arrives; musicOn_ is tested as well
            // because viewWillAppear may have read the setting as off without raising the counter.
            if (menu && generation == menu->musicGeneration_ && menu->musicOn_) menu->playTune(std::move(player));
        });
        if (hook) hook(true);
    }).detach();
}

// The raised counter also cancels a background start whose player has not arrived yet; stopping
// myPlayer_ alone would let that tune begin afterwards.
void MainMenu4::stopMusic() {
    ++musicGeneration_;
    if (myPlayer_) myPlayer_->stop();
}

void MainMenu4::MusicChanged() {
    // The setting's own value: a change is posted also when the value stayed, and two rows bound to
    // one setting would flip a copy twice.
    musicOn_ = switchValue(settingMusicOn);
    ForcePlay();
}

void MainMenu4::ForcePlay() {
    if (musicOn_) startMusic();
    else stopMusic();
}

void MainMenu4::ForceStop() {
    if (musicOn_) stopMusic();
}

// --- sharing ---

void MainMenu4::toggleSubmenu() {
    if (submenu_->visible()) submenu_->hide(true);
    else submenu_->show(true);
}

void MainMenu4::postToFacebook() { postTo(FacebookSharer::kClassName); }
void MainMenu4::postToVKontakte() { postTo(VKontakteSharer::kClassName); }
void MainMenu4::postToTwitter() { postTo(TwitterSharer::kClassName); }

void MainMenu4::postTo(const std::string& sharerClassName) {
    using platform::LocalizedStrings;
    if (platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == 0) {
        Alert::show(LocalizedStrings::get("NO_CONNECTION"), LocalizedStrings::get("NO_CONNECTION_DESCRIPTION"),
                    LocalizedStrings::get("OK"));
        return;
    }
    auto deck = CardSetsManager::manager().getDefaultCards();
    std::vector<std::shared_ptr<Card>> shareable;
    if (deck)
        for (const auto& card : deck->allCards())
            if (!card->cantShare()) shareable.push_back(card);
    // With no card to share, the remainder below would divide by zero.
    if (shareable.empty()) return;
    const auto& card = shareable[size_t(RandomGenerators::random()) % shareable.size()];
    const std::string text = TextFormat::format(LocalizedStrings::get("SS_TEMPLATE"), {card->cardLetter(), card->cardName()});
    platform::services::SharingKit::shareItem(
        sharerClassName,
        platform::services::ShareItem::cardText(text, card->bestQualityImage(), card->cardName(), card->cardURL()));
}

// --- language ---

void MainMenu4::LanguageChanged() {
    refreshCenterButtonState();
    if (auto back = navigationItem().backBarButtonItem()) back->setTitle(LanguageHandler::manager().stringForKey("BACK"));
    // The order of the sets depends on the language, so the tiles are rebuilt and the page moves
    // with the current set: index 0 lies at position 1 in English and at position 0 in Russian,
    // given two sets or more.
    repopulateSetsContainer();
}

// --- the carousel ---

CarouselPositions MainMenu4::carouselPositions() const {
    // Built afresh at each call, so a change of list or language takes effect at once; callers
    // should not keep the result across such a change.
    return CarouselPositions(currentCardSets_.size(), LanguageHandler::manager().curLang() == "rus");
}

std::shared_ptr<CardSet> MainMenu4::setAtPage(long page) const {
    const auto index = carouselPositions().setIndexAt(page);
    return index ? currentCardSets_[*index] : nullptr;
}

// Relies on currentShopViews_ being in position order, sets first and then games. Before the first
// repopulateSetsContainer there are no tiles and the answer is null.
std::shared_ptr<ShopItemView> MainMenu4::tileOfCurrentItem() const {
    if (!currentSet_) {
        const size_t position = carouselPositions().gamePosition(gameNumber_);
        return position < currentShopViews_.size() ? currentShopViews_[position] : nullptr;
    }
    for (const auto& tile : currentShopViews_)
        if (tile->cardSet() == currentSet_) return tile;
    return nullptr;
}

void MainMenu4::cardSetChangedState(CardSet& set, int /*state*/) {
    // Never waits for the main thread: the reporting thread may hold what a rebuild is waiting for.
    std::weak_ptr<MainMenu4> weak = self();
    auto report = [weak, weakSet = set.weak_from_this()] {
        auto menu = weak.lock();
        auto reported = weakSet.lock();
        if (menu && reported && reported == menu->currentSet_) menu->refreshCenterButtonState();
    };
    if (platform::MainThread::isMainThread()) report();
    else platform::MainThread::post(std::move(report));
}

void MainMenu4::setCurrentSet(const std::shared_ptr<CardSet>& set) {
    // A null set goes on even when none was current, because the game number may have changed and
    // its tile has to be found again.
    if (set == currentSet_ && set) return;
    const bool changed = set != currentSet_;
    if (changed) {
        // Gives up the delegate role only while the menu still holds it, so another object's
        // delegate is left alone.
        if (currentSet_ && currentSet_->delegate().get() == this) currentSet_->setDelegate(nullptr);
        currentSet_ = set;
        if (set) set->setDelegate(self());
    }
    currentView_ = tileOfCurrentItem();
    // At most the current tile stays turned over.
    for (const auto& tile : currentShopViews_)
        if (tile != currentView_) tile->flipToFront();
    if (changed) refreshCenterButtonState();
}

// The new list may put another set, or a game, at the current page. If three sets become two while
// page 2 is shown, page 2 is past the sets, so the current set becomes null and the rebuilt
// carousel shows game gameNumber_.
void MainMenu4::cardsUpdated() {
    currentCardSets_ = CardSetsManager::manager().cardSets();
    setCurrentSetAtTunePage();
    repopulateSetsContainer();
}

void MainMenu4::setCurrentSetAtTunePage() { setCurrentSet(setAtPage(currentActiveTunePage_)); }

std::shared_ptr<ShopItemView> MainMenu4::makeSetTile(const std::shared_ptr<CardSet>& set) {
    auto cover = set->shopImage();
    const bool stored = bool(cover);
    if (!stored) cover = ImageHelpers::imageWithResourceName(set->ShopPicName());
    auto tile = std::make_shared<ShopItemView>(
        cover, ImageHelpers::imageWithResourceName("SetBackflip-" + set->languageAsString()));
    tile->setCardSet(set);
    // A set with no cover address (the built-in ones) has nothing to fetch.
    if (!stored && !set->shopIconURL().empty()) {
        // The picture may arrive after a rebuild has thrown the tile away; the weak pointer then
        // drops it.
        std::weak_ptr<ShopItemView> weakTile = tile;
        set->getShopImageAndReport([weakTile](std::shared_ptr<Image> image) {
            if (auto shown = weakTile.lock()) shown->setFrontImage(std::move(image));
        });
    }
    std::weak_ptr<MainMenu4> weak = self();
    std::weak_ptr<CardSet> weakSet = set;
    // The menu owns the tile, so an action holding the menu strongly would form a cycle.
    tile->setTapFrontAction([weak, weakSet] {
        auto menu = weak.lock();
        auto tapped = weakSet.lock();
        if (menu && tapped) menu->setTapped(tapped);
    });
    // Masks name quarters by bit, as for the game tiles: 5 = 1 + 4 is quarters 0 and 2 for the
    // cards, 10 = 2 + 8 is quarters 1 and 3 for the alphabet.
    tile->setTapBackAction([weak, weakSet] {
        if (auto menu = weak.lock()) menu->goCardsForSet(weakSet.lock());
    }, 5);
    tile->setTapBackAction([weak, weakSet] {
        if (auto menu = weak.lock()) menu->goAlphabetForSet(weakSet.lock());
    }, 10);
    return tile;
}

// Rebuilds the tiles from currentCardSets_ and scrolls to the current set or game.
// currentShopViews_ ends up with position p's tile at index p, which tileOfCurrentItem depends on.
// Before loadView there is no scroll view and nothing to do.
void MainMenu4::repopulateSetsContainer() {
    if (!setsContainer_) return;
    // A copy, as removing a child changes the list being walked.
    auto children = setsContainer_->subviews();
    for (const auto& child : children) child->removeFromSuperview();
    currentShopViews_.clear();
    currentView_.reset();

    const CarouselPositions positions = carouselPositions();
    const CarouselGeometry geometry = carouselGeometry();
    const size_t sets = positions.setCount();
    size_t page = 0;
    for (size_t n = 0; n < sets; ++n) {
        // n is below the set count, so setIndexAt has a value here.
        const auto& set = currentCardSets_[*positions.setIndexAt(long(n))];
        // Compared by id, not by pointer: an updated list may hold a new object for the same set.
        // showPage below then makes that new object current.
        if (currentSet_ && set->setId() == currentSet_->setId()) page = n;
        currentShopViews_.push_back(makeSetTile(set));
    }

    std::weak_ptr<MainMenu4> weak = self();
    // The pictures, the play functions below and the names in refreshCenterButtonState follow the
    // same order; the index is gameNumber_.
    const char* const gamePictures[kGameCount][2] = {
        {"sorvani-icon", "sorvani-icon_back"}, {"sorvani_icon_3", "sorvani_icon_3_back"}, {"sorvani_icon_4", "sorvani_icon_4_back"}};
    void (MainMenu4::*const games[kGameCount])(int) = {&MainMenu4::playSorvaniWithDifficulty,
                                                       &MainMenu4::playSorvani3WithDifficulty,
                                                       &MainMenu4::playSorvani4WithDifficulty};
    for (int g = 0; g < kGameCount; ++g) {
        auto tile = std::make_shared<ShopItemView>(ImageHelpers::imageWithResourceName(gamePictures[g][0]),
                                                   ImageHelpers::imageWithResourceName(gamePictures[g][1]));
        tile->setTapFrontAction([weak, g] {
            if (auto menu = weak.lock()) menu->setTapped(nullptr, g);
        });
        // Quarter 0 to 3 gives both the mask, 1, 2, 4 or 8, and the level passed to the game.
        for (int quarter = 0; quarter < 4; ++quarter)
            tile->setTapBackAction([weak, game = games[g], quarter] {
                if (auto menu = weak.lock()) ((*menu).*game)(quarter);
            }, 1u << quarter);
        currentShopViews_.push_back(tile);
    }
    for (size_t position = 0; position < currentShopViews_.size(); ++position) {
        currentShopViews_[position]->setFrame(geometry.tileFrame(position));
        setsContainer_->addSubview(currentShopViews_[position]);
    }
    // No set is current, so the page comes from the game: two sets and game 1 give page 3.
    if (!currentSet_) page = positions.gamePosition(gameNumber_);
    currentView_ = tileOfCurrentItem();

    pageControl_->setNumberOfPages(int(positions.count()));
    pageControl_->setCurrentPage(int(page));
    setsContainer_->setContentSize({geometry.page() * double(positions.count()), geometry.tile});
    setsContainer_->setContentOffset({geometry.page() * double(page), 0});
    // The offset may not have moved while what its page shows did (another list, another order).
    showPage(long(page));
    refreshCenterButtonState();
}

// Makes the page's set or game current. A page outside the carousel, reached when the scroll view
// bounces past an end, is ignored and the last page stays current.
void MainMenu4::showPage(long page) {
    const CarouselPositions positions = carouselPositions();
    if (page < 0 || size_t(page) >= positions.count()) return;
    currentActiveTunePage_ = int(page);
    // Must come before setCurrentSet, which looks up the game's tile by this number; with two
    // sets, page 4 gives game 2.
    if (size_t(page) >= positions.setCount()) gameNumber_ = int(size_t(page) - positions.setCount());
    setCurrentSet(setAtPage(page));
    pageControl_->setCurrentPage(int(page));
}

void MainMenu4::scrollViewDidScroll(ScrollView& scrollView) {
    // Pages change at the halfway point: on a phone an offset of 120 is still page 0 (0.48), 130
    // is page 1 (0.52).
    const long page = CarouselPositions::pageForOffset(scrollView.contentOffset().x, carouselGeometry().page());
    if (page != currentActiveTunePage_) showPage(page);
    refreshCenterButtonState();
}

// Handles a tap on a tile's front. A null set stands for the game given, limited to a valid
// number.
void MainMenu4::setTapped(const std::shared_ptr<CardSet>& set, int game) {
    if (!set) gameNumber_ = std::clamp(game, 0, kGameCount - 1);
    setCurrentSet(set);
    if (!setsContainer_->isDragging()) {
        const CarouselPositions positions = carouselPositions();
        size_t position = positions.gamePosition(gameNumber_);
        for (size_t index = 0; set && index < currentCardSets_.size(); ++index)
            if (currentCardSets_[index] == set) position = positions.positionOfSetIndex(index);
        setsContainer_->setContentOffset({carouselGeometry().page() * double(position), 0}, true);
    }
    // Tells performCenterButtonAction that the tap came from a tile, which it requires before
    // turning a downloaded set over.
    awfulHack_ = true;
    performCenterButtonAction();
}

// Writes the button's title anew from the current set's state or the game. Worker threads may call
// it: the call is then repeated on the main thread, holding the menu weakly.
void MainMenu4::refreshCenterButtonState() {
    if (!centerButton_) return;
    if (!platform::MainThread::isMainThread()) {
        platform::MainThread::post(action(&MainMenu4::refreshCenterButtonState));
        return;
    }
    centerButton_->setAlpha(1);
    centerButton_->setHidden(false);
    centerButtonLoadingIndicator_->stopAnimating();
    centerButton_->setTitle("");
    auto& strings = LanguageHandler::manager();
    const auto& set = currentSet_;
    std::string title;
    if (!set) {
        static const char* const names[kGameCount] = {"GAME_NAME", "GAME_NAME_3", "GAME_NAME_4"};
        title = strings.stringForKey(names[std::clamp(gameNumber_, 0, kGameCount - 1)]);
    } else if (set->state() == CardSet::kNotDownloaded) {
        title = platform::LocalizedStrings::get("MAIN_MENU_DOWNLOAD");
    } else if (set->state() == CardSet::kDownloading) {
        centerButton_->setImage(nullptr);
        char text[16];
        // Progress is a fraction, padded to three places: 0.07 shows as "  7%", 0.4 as " 40%".
        std::snprintf(text, sizeof text, "%3.0f%%", double(set->downloadProgress()) * 100);
        title = text;
    } else {
        // The built-in sets are named in the interface language, any other by its own name.
        const std::string id = set->setId();
        title = id == "0" ? strings.stringForKey("SET0_NAME") : id == "1" ? strings.stringForKey("SET1_NAME") : set->name();
    }
    centerButton_->setTitle(title);
}

void MainMenu4::performCenterButtonAction() {
    // A tile already turned over answers to its own back actions.
    if (!currentView_ || currentView_->flipped()) return;
    // A copy, so the set stays alive should download() lead to another current set.
    const auto set = currentSet_;
    if (set && set->state() == CardSet::kNotDownloaded) {
        set->download();
        return;
    }
    // A downloading set waits, and a downloaded one turns over only after a tile tap raised
    // awfulHack_; a game turns either way.
    if (set && (set->state() == CardSet::kDownloading || !awfulHack_)) return;
    if (set) awfulHack_ = false;
    currentView_->flipToBack();
    centerButton_->setTitle(LanguageHandler::manager().stringForKey("PLAY"));
}

std::string MainMenu4::centerButtonTitle() const { return centerButton_ ? centerButton_->title() : std::string(); }
