/*
 * Builds a card from a catalogue entry, derives the paths of its pictures and sounds, and plays,
 * fades and records its sounds. Paths are worked out afresh on each call from the stored names,
 * the owning set's folder, the device and the settings; an empty path stands for "no file" and
 * passes through the helpers. Play requests go to a worker, which picks the file and then takes
 * the sound lock to install the player; the player's callbacks clear it or chain the word sound
 * after the letter. Recording marks the card at the start and settles that mark when the recorder
 * reports its outcome.
 */
#include "core/cards/Card.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/catalogue/CardSet.h"
#include "core/catalogue/CatalogueName.h"
#include "core/sound/Recorder.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundPlayerFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Unicode.h"

using platform::FileUtil;
using platform::Log;
using platform::Value;

namespace {

// The play type setting's value is compared with these texts in soundPathForPart, so they have to
// match the stored setting values exactly.
constexpr const char* kPartLetter = "letter";
constexpr const char* kPartSound = "sound";
constexpr const char* kPartLetterAndSound = "letterAndSound";

// A text of the entry; another type is left out, with a log line.
std::string textOf(const Value& entry, const char* key, const std::string& cardId) {
    const Value& v = entry[key];
    if (v.isString()) return v.asString();
    // A null value gives an empty text without a log line; only a value of another type is
    // reported.
    if (!v.isNull())
        Log::printf("card %s: \"%s\" is a %s, not a text; left out", cardId.c_str(), key, v.typeName());
    return "";
}

bool isTablet() { return platform::Device::current().isTablet(); }

std::string inBundle(const std::string& relative) { return FileUtil::join(platform::Paths::bundle(), relative); }

}  // namespace

Card::Card() = default;
Card::~Card() = default;

std::shared_ptr<Card> Card::initWithDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary()) {
        Log::printf("card entry refused: a %s, not a dictionary", dictionary.typeName());
        return nullptr;
    }
    // The identifier is the one required text, and it is read first because textOf names the card
    // in its log lines.
    if (!dictionary[cardIdKey].isString()) {
        Log::printf("card entry refused: no identifier text (%s)", dictionary[cardIdKey].describe().c_str());
        return nullptr;
    }
    auto card = std::make_shared<Card>();
    card->cardId_ = dictionary[cardIdKey].asString();
    const std::string& id = card->cardId_;
    card->cardLetter_ = textOf(dictionary, cardLetterKey, id);
    card->cardName_ = textOf(dictionary, cardNameKey, id);
    Log::debugf("%s", card->cardName_.c_str());
    card->cardIPadURL_ = textOf(dictionary, cardIPadURLKey, id);
    card->cardIPhoneURL_ = textOf(dictionary, cardIPhoneURLKey, id);
    card->cardImageFile_ = textOf(dictionary, cardImageKey, id);
    card->audioFileNameEntity_ = textOf(dictionary, cardAudioFileKeyEntity, id);
    card->hasCustomAudio_ = dictionary[cardHasCustomAudioKey].boolValue();
    card->noEntity_ = dictionary[cardNoEntityKey].intValue() != 0;
    card->cantShare_ = dictionary[cardCannotShareKey].intValue() != 0;
    card->copyright_ = CopyrightInfo::initWithDictionary(dictionary[cardCopyrightKey]);
    // The check runs once the names are filled in, as they later become parts of file paths. One
    // bad name refuses the whole entry.
    std::string problem = card->invalidNames();
    if (!problem.empty()) {
        Log::printf("card entry refused: %s", problem.c_str());
        return nullptr;
    }
    return card;
}

std::string Card::invalidNames() const {
    auto quoted = [](const char* what, const std::string& value) {
        return std::string(what) + " \"" + value + "\" is not a plain name";
    };
    if (!CatalogueName::isValidIdentifier(cardId_)) return quoted("identifier", cardId_);
    // Letter, image and sound file may be empty; the path methods then answer an empty path. The
    // identifier has no such exception.
    if (!cardLetter_.empty() && !CatalogueName::isValidIdentifier(cardLetter_))
        return quoted("letter", cardLetter_);
    if (!cardImageFile_.empty() && !CatalogueName::isValidRelativeFile(cardImageFile_))
        return quoted("image", cardImageFile_);
    if (!audioFileNameEntity_.empty() && !CatalogueName::isValidRelativeFile(audioFileNameEntity_))
        return quoted("sound file", audioFileNameEntity_);
    return "";
}

std::shared_ptr<CardSet> Card::set() const {
    std::lock_guard<std::mutex> lock(refsMutex_);
    // Answers nullptr when no set was given or the set is gone. The caller's pointer keeps the set
    // alive while it is used.
    return set_.lock();
}

void Card::setSet(const std::shared_ptr<CardSet>& set) {
    std::lock_guard<std::mutex> lock(refsMutex_);
    set_ = set;
}

std::shared_ptr<CopyrightInfo> Card::copyright() const {
    std::lock_guard<std::mutex> lock(refsMutex_);
    return copyright_;
}

void Card::setCopyright(std::shared_ptr<CopyrightInfo> copyright) {
    std::lock_guard<std::mutex> lock(refsMutex_);
    copyright_ = std::move(copyright);
}

std::string Card::cardURL() const { return isTablet() ? cardIPadURL_ : cardIPhoneURL_; }

std::string Card::appendix(const std::string& gameLanguageKey) const {
    const int language = SettingsManager::manager().integerValueForKey(gameLanguageKey);
    Log::debugf("%d", language);
    // The setting is read on each call, so a changed game language takes effect with the next
    // picture or sound path.
    return language == 1 ? "-en" : "";
}

int Card::compareByLetter(const Card& other) const {
    int c = platform::Unicode::foldCase(cardLetter_).compare(platform::Unicode::foldCase(other.cardLetter_));
    // compare() may answer any negative or positive number, so the result is reduced to its sign.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string Card::description() const {
    char object[64];
    std::snprintf(object, sizeof object, "<Card: %p>", static_cast<const void*>(this));
    return std::string(object) + ": " + cardLetter_ + ", " + cardName_ + ".";
}

std::string Card::setFolder() const {
    auto owner = set();
    return owner ? owner->homeFolder() : "";
}

std::string Card::letterLower() const {
    // The setters store their values unchecked, so the letter is checked again here before it
    // becomes part of a file name. Both the letter picture and the letter sounds rely on this.
    if (!CatalogueName::isValidIdentifier(cardLetter_)) return "";
    return platform::Unicode::toLower(cardLetter_);
}

std::string Card::letterImageName() const {
    std::string letter = letterLower();
    return letter.empty() ? "" : "letters-images/" + letter + ".png";
}

namespace {
// The card's picture base name inside a folder, or "" when either is missing or the name is unusable.
std::string imageIn(const std::string& folder, const std::string& image, const std::string& tail) {
    if (folder.empty() || !CatalogueName::isValidRelativeFile(image)) return "";
    // The tail goes straight onto the base name: image "cat" with tail "_g.png" gives "cat_g.png"
    // inside the folder.
    return FileUtil::join(folder, image + tail);
}
}  // namespace

std::string Card::bestQualityImagePath() const {
    std::string folder = setFolder();
    // The empty folder has to be caught before the join: with a subfolder added the path is no
    // longer empty, and imageIn would accept it.
    if (folder.empty()) return "";
    return imageIn(FileUtil::join(folder, isTablet() ? "png8-images" : "iphone-images"), cardImageFile_, "_g.png");
}

std::string Card::smallestImagePath() const {
    std::string folder = setFolder();
    if (folder.empty()) return "";
    return imageIn(FileUtil::join(folder, "iphone-images"), cardImageFile_, "_g.png");
}

std::string Card::cardImagePathForOrientation(int /*orientation*/) const {
    // The orientation plays no part in the choice. Image "cat" gives "cat~ipad.png" on a tablet
    // and "cat.png" elsewhere, directly in the set's folder.
    return imageIn(setFolder(), cardImageFile_, isTablet() ? "~ipad.png" : ".png");
}

std::vector<std::string> Card::animalImagePaths() const {
    std::string bundle = platform::Paths::bundle();
    std::string plain = imageIn(bundle, cardImageFile_, ".png");
    if (plain.empty()) return {};
    // The double-size file is tried first and the plain one is the fallback. A phone whose scale
    // is not exactly 2 gets the plain file only.
    if (isTablet() || platform::Device::current().scale() == 2.0)
        return {imageIn(bundle, cardImageFile_, "@2x.png"), plain};
    return {plain};
}

std::string Card::puzzleImagePath(const std::string& gameLanguageKey) const {
    if (!CatalogueName::isValidRelativeFile(cardImageFile_)) return "";
    // With image "cat" and a game language value of 1 this names "gamecat-en.png"; with another
    // value, "gamecat.png".
    return inBundle("game" + cardImageFile_ + appendix(gameLanguageKey) + ".png");
}

std::shared_ptr<platform::ui::Image> Card::letterImage() {
    {
        std::lock_guard<std::mutex> lock(refsMutex_);
        if (cachedLetterImage_) return cachedLetterImage_;
    }
    // The picture is loaded without the lock, so other users of the card's references need not
    // wait for the file. Two threads may both load it; the first to store wins and both return
    // that one. A failed load stores nullptr, so the next call tries again.
    auto image = platform::ui::Image::named(letterImageName());
    std::lock_guard<std::mutex> lock(refsMutex_);
    if (!cachedLetterImage_) cachedLetterImage_ = image;
    return cachedLetterImage_;
}

std::shared_ptr<platform::ui::Image> Card::animalImage() {
    {
        std::lock_guard<std::mutex> lock(refsMutex_);
        if (cachedAnimalImage_) return cachedAnimalImage_;
    }
    std::shared_ptr<platform::ui::Image> image;
    // Stops at the first file that loads. If none does, image ends as nullptr and a later call
    // goes through the paths again.
    for (const auto& path : animalImagePaths())
        if ((image = platform::ui::Image::fromFile(path))) break;
    std::lock_guard<std::mutex> lock(refsMutex_);
    if (!cachedAnimalImage_) cachedAnimalImage_ = image;
    return cachedAnimalImage_;
}

void Card::clearCachedImages() {
    std::lock_guard<std::mutex> lock(refsMutex_);
    cachedLetterImage_.reset();
    cachedAnimalImage_.reset();
}

std::shared_ptr<platform::ui::Image> Card::bestQualityImage() const {
    return platform::ui::Image::fromFile(bestQualityImagePath());
}

std::shared_ptr<platform::ui::Image> Card::cardImageForOrientation(int orientation) const {
    return platform::ui::Image::fromFile(cardImagePathForOrientation(orientation));
}

std::shared_ptr<platform::ui::Image> Card::PuzzleImage(const std::string& gameLanguageKey) const {
    return platform::ui::Image::fromFile(puzzleImagePath(gameLanguageKey));
}

std::shared_ptr<platform::ui::Image> Card::smallestImage() const {
    return platform::ui::Image::fromFile(smallestImagePath());
}

std::string Card::audioFileNameLetter() const {
    std::string letter = letterLower();
    if (letter.empty()) return "";
    // The short form is used only when the setting exists and is on; a missing setting means the
    // full letter sound.
    auto shortLetter = SettingsManager::manager().boolSwitchSettingForKey(settingShortLetter);
    return "sounds/" + letter + (shortLetter && shortLetter->value() ? "_short" : "") + ".caf";
}

std::string Card::letterSoundPath() const {
    std::string letter = audioFileNameLetter();
    return letter.empty() ? "" : inBundle(letter);
}

std::string Card::audioFileNameEntity() const {
    // A card without a word sound of its own answers its letter sound here, whatever file name is
    // stored.
    if (noEntity_) return letterSoundPath();
    std::string folder = setFolder();
    if (folder.empty() || !CatalogueName::isValidRelativeFile(audioFileNameEntity_)) return "";
    return FileUtil::join(folder, audioFileNameEntity_);
}

std::string Card::shortLetterPath() const {
    std::string letter = letterLower();
    // Unlike audioFileNameLetter(), this asks for the short form whatever the setting says.
    return letter.empty() ? "" : inBundle("sounds/" + letter + "_short.caf");
}

std::string Card::gameSoundPath(const std::string& gameLanguageKey) const {
    return imageIn(platform::Paths::bundle(), cardImageFile_, appendix(gameLanguageKey) + ".caf");
}

std::string Card::customAudioFileName() const {
    auto owner = set();
    std::string setId = owner ? owner->setId() : "";
    // Both identifiers become part of the file name, so both are checked. A card whose set is gone
    // has an empty set identifier and therefore no recording file.
    if (!CatalogueName::isValidIdentifier(setId) || !CatalogueName::isValidIdentifier(cardId_)) return "";
    return "custom_" + setId + "_" + cardId_ + ".caf";
}

std::string Card::customAudioFilePath() const {
    std::string name = customAudioFileName();
    return name.empty() ? "" : FileUtil::join(platform::Paths::caches(), name);
}

std::string Card::soundPathForPart(const std::string& part, bool* playSecond) const {
    if (playSecond) *playSecond = false;
    // The letter comes first and playSecond asks for the word after it. With noEntity_ set, this
    // case is passed over and the letter plays alone.
    if (part == kPartLetterAndSound && !noEntity_) {
        if (playSecond) *playSecond = true;
        return letterSoundPath();
    }
    // A card marked noEntity_ plays its letter for whatever part is asked, even an unknown or
    // empty one.
    if (part == kPartLetter || noEntity_) return letterSoundPath();
    if (part == kPartSound) return audioFileNameEntity();
    return "";
}

std::string Card::soundPathForPlay(bool useCustom, bool* playSecond, bool* isCustom) const {
    if (isCustom) *isCustom = false;
    if (useCustom && hasCustomAudio_) {
        std::string custom = customAudioFilePath();
        // Only the mark and the name are checked, not whether the file exists; play() falls back
        // to the play type's sound if the recording does not start.
        if (!custom.empty()) {
            if (playSecond) *playSecond = false;
            if (isCustom) *isCustom = true;
            return custom;
        }
    }
    auto playType = SettingsManager::manager().valueListSettingForKey(settingPlayType);
    // Without a play type setting the part is empty, which gives no path unless the card is marked
    // noEntity_.
    return soundPathForPart(playType ? playType->value() : "", playSecond);
}

// Sounds.

void Card::playLetter() { startWorker(Request::Letter); }

void Card::playAnimal() {
    if (!noEntity_) startWorker(Request::Sound);
}

void Card::playSound(bool useCustom) { startWorker(useCustom ? Request::Custom : Request::PlayType); }

void Card::playShortLetter() { startWorker(Request::ShortLetter); }

void Card::startWorker(Request request) {
    // The captured pointer keeps the card alive until the detached worker ends. shared_from_this()
    // needs a card that is already owned by a shared_ptr.
    std::thread([self = shared_from_this(), request] { self->play(request); }).detach();
}

// Callers hold soundMutex_ and store the result themselves. The player gets a weak reference to
// the card as its delegate, so that reference does not keep the card alive. Answers nullptr for an
// empty path or a sound that does not start.
std::shared_ptr<platform::audio::AudioPlayer> Card::startPlayer(const std::string& path) {
    if (path.empty()) return nullptr;
    auto player = SoundPlayerFactory::playerForFile(path, weak_from_this());
    if (player && !player->play()) {
        SoundPlayerFactory::logPlayError(path, "the sound could not be started");
        return nullptr;
    }
    return player;
}

void Card::play(Request request) {
    // What plays, and whether the word follows, is decided here and stored only if the request is taken.
    bool second = false, custom = false;
    std::string path;
    switch (request) {
        case Request::Letter: path = soundPathForPart(kPartLetter, &second); break;
        case Request::Sound: path = soundPathForPart(kPartSound, &second); break;
        case Request::Custom: path = soundPathForPlay(true, &second, &custom); break;
        case Request::PlayType: path = soundPathForPlay(false, &second, &custom); break;
        case Request::ShortLetter: path = shortLetterPath(); break;
    }
    // Path lookups may take refsMutex_ while this lock is held, as in the fallback below. The
    // order is therefore soundMutex_ first; taking it while holding refsMutex_ could deadlock.
    std::lock_guard<std::mutex> lock(soundMutex_);
    if (player_) return;
    auto player = startPlayer(path);
    if (!player && custom) {
        // A marked recording that cannot be opened: the play type's sound instead.
        path = soundPathForPlay(false, &second, &custom);
        player = startPlayer(path);
    }
    if (!player) return;
    player_ = std::move(player);
    shouldPlaySecondWhenDone_ = second;
}

void Card::playSoundInGame(const std::string& gameLanguageKey) {
    std::lock_guard<std::mutex> lock(soundMutex_);
    // Stopping and replacing happen under one lock, so no other request can slip in between. If
    // the new sound cannot start, the card is left with no player.
    if (player_) player_->stop();
    player_ = startPlayer(gameSoundPath(gameLanguageKey));
    shouldPlaySecondWhenDone_ = false;
}

void Card::audioPlayerDidFinishPlaying(platform::audio::AudioPlayer& player, bool /*successfully*/) {
    std::lock_guard<std::mutex> lock(soundMutex_);
    if (player_.get() != &player) return;  // a sound that was already stopped or replaced
    // The finished player is cleared before the word starts, and the flag is cleared too, so the
    // end of the word does not start it again.
    player_.reset();
    if (!shouldPlaySecondWhenDone_) return;
    shouldPlaySecondWhenDone_ = false;
    player_ = startPlayer(audioFileNameEntity());
}

void Card::audioPlayerDecodeErrorDidOccur(platform::audio::AudioPlayer& player,
                                          const platform::audio::AudioError& /*error*/) {
    std::lock_guard<std::mutex> lock(soundMutex_);
    if (player_.get() != &player) return;
    player_.reset();
    // After a decoding error the chain ends: the word does not follow a letter that broke off.
    shouldPlaySecondWhenDone_ = false;
}

void Card::stopSound(bool fade) {
    std::shared_ptr<platform::audio::AudioPlayer> playing;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (!player_) return;
        // Cleared for both ways of stopping; otherwise a letter that reaches its end during the
        // fade would still be followed by the word.
        shouldPlaySecondWhenDone_ = false;
        if (!fade) {
            player_->stop();
            player_.reset();
            return;
        }
        playing = player_;
    }
    // The fade works on the player copied under the lock. Holding that pointer also keeps its
    // address from being reused, so fadeSound can tell a newer player apart by comparing pointers.
    std::thread([self = shared_from_this(), playing] { self->fadeSound(playing); }).detach();
}

void Card::fadeSound(std::shared_ptr<platform::audio::AudioPlayer> fading) {
    using platform::Clock;
    double start = Clock::now();
    double elapsed = 0;
    do {
        // The wait comes before the lock is taken, so other sound calls can get in between two
        // steps.
        Clock::sleepFor(kFadeStep);
        elapsed = Clock::now() - start;
        std::lock_guard<std::mutex> lock(soundMutex_);
        // The fade belongs to one sound: once that one is gone, a newer sound is left alone.
        if (player_ != fading) return;
        // The volume falls in a straight line with the time really passed: 0.25 s gives 0.75. The
        // lower bound of 0 covers a worker that wakes late, say at 1.05 s.
        player_->setVolume(float(std::max(0.0, kFadeLength - elapsed) / kFadeLength));
    } while (elapsed + 1e-9 < kFadeLength);  // the clock's sums of steps are not exact
    // The lock was released at the end of the last step, so the player has to be compared once
    // more before it is stopped.
    std::lock_guard<std::mutex> lock(soundMutex_);
    if (player_ != fading) return;
    player_->stop();
    player_.reset();
}

std::shared_ptr<platform::audio::AudioPlayer> Card::player() const {
    std::lock_guard<std::mutex> lock(soundMutex_);
    return player_;
}

bool Card::shouldPlaySecondWhenDone() const {
    std::lock_guard<std::mutex> lock(soundMutex_);
    return shouldPlaySecondWhenDone_;
}

// Recording.

void Card::recordCustom() {
    std::string path = customAudioFilePath();
    if (path.empty()) {
        Log::printf("card %s: no file to record into", cardId_.c_str());
        return;
    }
    isRecording_ = true;
    Recorder& recorder = Recorder::sharedRecorder();
    // A start that fails leaves the custom mark and the observers as they were; only the recording
    // flag is taken back.
    if (!recorder.beginRecordingIntoFile(path)) {
        isRecording_ = false;
        return;
    }
    // The card counts as having a recording from here on. The earlier mark is kept so that
    // recordingEnded() can restore it after a failure.
    hadRecordingBefore_ = hasCustomAudio_.exchange(true);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The card holds the observer tokens, so the callbacks hold the card weakly; the observers do
    // not keep it alive, and an outcome after its end is ignored.
    std::weak_ptr<Card> weak = weak_from_this();
    auto observe = [&](const char* name, bool successfully) {
        return center.addObserver(name, &recorder, [weak, successfully](const platform::Notification&) {
            if (auto self = weak.lock()) self->recordingEnded(successfully);
        });
    };
    recordComplete_ = observe(Recorder::kRecordComplete, true);
    recordFailed_ = observe(Recorder::kRecordFailed, false);
}

void Card::recordingEnded(bool successfully) {
    // Either outcome ends both observations, so a later recording through the shared recorder does
    // not reach this card by them.
    recordComplete_.reset();
    recordFailed_.reset();
    isRecording_ = false;
    // A failed recording leaves an earlier one in place; only then does the card keep its mark.
    if (!successfully) hasCustomAudio_ = hadRecordingBefore_ && FileUtil::exists(customAudioFilePath());
}

void Card::stopRecording() {
    // Only the flag changes here. The observers stay registered until the recorder posts its
    // outcome, which then settles the custom mark.
    isRecording_ = false;
    Recorder::sharedRecorder().stopRecording();
}

void Card::clearCustom() {
    // The exchange clears the mark and tells whether it was set in one step, so of two
    // simultaneous calls only one goes on to delete the file.
    if (!hasCustomAudio_.exchange(false)) return;
    std::string path = customAudioFilePath();
    if (!path.empty()) FileUtil::remove(path);
}
