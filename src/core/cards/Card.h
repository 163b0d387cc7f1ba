#pragma once
// One picture card of a card set: its word, its letter, the base name of its pictures, its word sound,
// the catalogue's flags, its copyright record, and the files of its pictures and sounds.
//
// The texts are set while the card is built (from a catalogue entry or a database row), before other
// threads see it, and only read afterwards; the flags may change at any time and are atomic.
//
// Sounds. A card holds at most one player. Each play request and each fade runs on a worker thread of
// its own that keeps the card alive; the card's sound lock guards the player and is never held while
// waiting. A request that comes while the card sounds is dropped and changes nothing.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/cards/CopyrightInfo.h"
#include "core/settings/Setting.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

class CardSet;

// Keys of a card's catalogue entry and columns of the database's `cards` table.
inline constexpr const char* cardSetIdKey = "setId";
inline constexpr const char* cardIdKey = "id";
inline constexpr const char* cardLetterKey = "letter";
inline constexpr const char* cardNameKey = "name";
inline constexpr const char* cardIPhoneURLKey = "iphone_url";
inline constexpr const char* cardIPadURLKey = "ipad_url";
inline constexpr const char* cardImageKey = "image";
inline constexpr const char* cardAudioFileKeyEntity = "soundEntity";
inline constexpr const char* cardHasCustomAudioKey = "hasCustomSound";
inline constexpr const char* cardNoEntityKey = "noEntity";
inline constexpr const char* cardCannotShareKey = "cantShare";
inline constexpr const char* cardNeedsDownloadKey = "cardNeedsDownload";
inline constexpr const char* cardCopyrightKey = "copyright";

class Card : public platform::audio::AudioPlayerDelegate, public std::enable_shared_from_this<Card> {
public:
    // A card from a catalogue entry; nullptr, with a log line, for an entry that is no dictionary, has no
    // usable identifier, or names a letter or file that could lead outside its folders. Values of the
    // wrong type are left out with a log line.
    static std::shared_ptr<Card> initWithDictionary(const platform::Value& dictionary);
    // What keeps the card's names from being used in paths, or "" when they are fine.
    std::string invalidNames() const;

    Card();
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    std::shared_ptr<CardSet> set() const;
    void setSet(const std::shared_ptr<CardSet>& set);

    const std::string& cardId() const { return cardId_; }
    void setCardId(const std::string& value) { cardId_ = value; }
    const std::string& cardLetter() const { return cardLetter_; }
    void setCardLetter(const std::string& value) { cardLetter_ = value; }
    const std::string& cardName() const { return cardName_; }
    void setCardName(const std::string& value) { cardName_ = value; }
    const std::string& cardIPadURL() const { return cardIPadURL_; }
    void setCardIPadURL(const std::string& value) { cardIPadURL_ = value; }
    const std::string& cardIPhoneURL() const { return cardIPhoneURL_; }
    void setCardIPhoneURL(const std::string& value) { cardIPhoneURL_ = value; }
    const std::string& cardImageFile() const { return cardImageFile_; }
    void setCardImageFile(const std::string& value) { cardImageFile_ = value; }
    // The stored word-sound file, relative to the set's folder.
    const std::string& basePathAudioFileNameEntity() const { return audioFileNameEntity_; }
    void setAudioFileNameEntity(const std::string& value) { audioFileNameEntity_ = value; }

    bool hasCustomAudio() const { return hasCustomAudio_; }
    void setHasCustomAudio(bool value) { hasCustomAudio_ = value; }
    bool noEntity() const { return noEntity_; }
    void setNoEntity(bool value) { noEntity_ = value; }
    bool cantShare() const { return cantShare_; }
    void setCantShare(bool value) { cantShare_ = value; }
    bool needsDownload() const { return needsDownload_; }
    void setNeedsDownload(bool value) { needsDownload_ = value; }
    bool isRecording() const { return isRecording_; }

    std::shared_ptr<CopyrightInfo> copyright() const;
    void setCopyright(std::shared_ptr<CopyrightInfo> copyright);

    // The tablet address on a tablet, else the phone address.
    std::string cardURL() const;
    // "-en" when the game language's value is 1, else "". Each game names its own language setting
    // ("kGameLanguage3" for the triples); by default the pairs game's, which follows the interface
    // language.
    std::string appendix(const std::string& gameLanguageKey = settingGameLanguage) const;
    // -1, 0 or 1: the letters compared without case.
    int compareByLetter(const Card& other) const;
    std::string description() const;

    // Pictures; nullptr when the file is missing or unreadable. The letter and bundle pictures are kept
    // until clearCachedImages().
    std::shared_ptr<platform::ui::Image> letterImage();
    std::shared_ptr<platform::ui::Image> bestQualityImage() const;
    std::shared_ptr<platform::ui::Image> cardImageForOrientation(int orientation) const;
    std::shared_ptr<platform::ui::Image> PuzzleImage(const std::string& gameLanguageKey = settingGameLanguage) const;
    std::shared_ptr<platform::ui::Image> smallestImage() const;
    std::shared_ptr<platform::ui::Image> animalImage();
    void clearCachedImages();

    // Picture files. An empty path means there is none (no set folder yet, or an unusable name).
    std::string letterImageName() const;  // bundle image name
    std::string bestQualityImagePath() const;
    std::string smallestImagePath() const;
    std::string cardImagePathForOrientation(int orientation) const;
    std::vector<std::string> animalImagePaths() const;  // in the order they are tried
    std::string puzzleImagePath(const std::string& gameLanguageKey = settingGameLanguage) const;

    // Sound files. The letter sound is relative to the bundle; the others are full paths.
    std::string audioFileNameLetter() const;
    std::string audioFileNameEntity() const;
    std::string shortLetterPath() const;
    std::string gameSoundPath(const std::string& gameLanguageKey = settingGameLanguage) const;
    // The file name of the voice recording ("custom_<set>_<card>.caf") and its path in Caches.
    std::string customAudioFileName() const;
    std::string customAudioFilePath() const;

    // The file a part ("letter", "sound", "letterAndSound") plays; playSecond tells whether the word sound
    // follows. Empty for any other part.
    std::string soundPathForPart(const std::string& part, bool* playSecond) const;
    // The file playSound plays: the recording when asked for and marked, else the play type's part.
    std::string soundPathForPlay(bool useCustom, bool* playSecond, bool* isCustom) const;

    // Playing; each returns at once and the sound starts on a worker thread.
    void playLetter();
    void playAnimal();  // nothing for a card without a word sound of its own
    void playSound(bool useCustom);
    void playShortLetter();
    // The memory games' sound, on the caller's thread; it takes the place of a sound still playing.
    void playSoundInGame(const std::string& gameLanguageKey = settingGameLanguage);
    // At once, or fading out over a second on a worker thread.
    void stopSound(bool fade);
    static constexpr double kFadeLength = 1.0;
    static constexpr double kFadeStep = 0.05;

    // The player of the sound now playing, or nullptr.
    std::shared_ptr<platform::audio::AudioPlayer> player() const;
    bool shouldPlaySecondWhenDone() const;

    // The child's voice, through the shared recorder, into customAudioFilePath().
    void recordCustom();
    void stopRecording();
    // Deletes the recording, when the card has one.
    void clearCustom();

    void audioPlayerDidFinishPlaying(platform::audio::AudioPlayer& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(platform::audio::AudioPlayer& player,
                                        const platform::audio::AudioError& error) override;

private:
    enum class Request { Letter, Sound, Custom, PlayType, ShortLetter };
    void startWorker(Request request);
    void play(Request request);
    void fadeSound(std::shared_ptr<platform::audio::AudioPlayer> fading);
    std::shared_ptr<platform::audio::AudioPlayer> startPlayer(const std::string& path);
    void recordingEnded(bool successfully);

    std::string setFolder() const;
    std::string letterLower() const;
    std::string letterSoundPath() const;

    std::weak_ptr<CardSet> set_;  // the set owns the card
    std::string cardId_;
    std::string cardLetter_;
    std::string cardName_;
    std::string cardIPadURL_;
    std::string cardIPhoneURL_;
    std::string cardImageFile_;
    std::string audioFileNameEntity_;
    std::atomic<bool> hasCustomAudio_{false};
    std::atomic<bool> noEntity_{false};
    std::atomic<bool> cantShare_{false};
    std::atomic<bool> needsDownload_{false};
    std::atomic<bool> isRecording_{false};
    mutable std::mutex refsMutex_;  // the set, the copyright record and the cached pictures
    std::shared_ptr<CopyrightInfo> copyright_;
    std::shared_ptr<platform::ui::Image> cachedLetterImage_;
    std::shared_ptr<platform::ui::Image> cachedAnimalImage_;

    mutable std::mutex soundMutex_;  // the player and the chain flag
    std::shared_ptr<platform::audio::AudioPlayer> player_;
    bool shouldPlaySecondWhenDone_ = false;

    // Observed from a successful start of a recording until its outcome.
    platform::ObserverToken recordComplete_;
    platform::ObserverToken recordFailed_;
    bool hadRecordingBefore_ = false;
};
