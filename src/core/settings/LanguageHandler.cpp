/*
 * Ties the interface language to its setting, its stored code and the string table. Creation reads
 * the table and applies the selected language; each later change goes through setLanguage, which
 * updates the code, the game language, the user defaults and the delegate in that order. One mutex
 * guards the fields and is held only inside the small accessors, so calls to other objects run
 * unlocked.
 */
#include "core/settings/LanguageHandler.h"

#include "core/settings/SettingsManager.h"
#include "core/base/SharedInstance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

using platform::Value;

namespace {

constexpr const char* kRussian = "rus";
constexpr const char* kEnglish = "eng";

}  // namespace

LanguageHandler& LanguageHandler::manager() {
    return SharedInstance<LanguageHandler>::get([] { return new LanguageHandler(); },
                                                [](LanguageHandler& h) { h.init(); });
}

void LanguageHandler::resetForTesting() { SharedInstance<LanguageHandler>::forget(); }

void LanguageHandler::init() {
    set_strings(readTable());
    auto language = SettingsManager::manager().valueListSettingForKey(settingAppLanguage);
    // A missing setting counts as index 0, which is Russian.
    setLanguage(language ? language->selectedIndex() : 0);
}

Value LanguageHandler::readTable() {
    std::string path = platform::Bundle::pathForResource("strings", "plist");
    if (path.empty()) return Value();
    // An unreadable table becomes a null value, for which stringForKey returns an empty text.
    return platform::PropertyList::readFile(path).value_or(Value());
}

std::string LanguageHandler::stringForKey(const std::string& key) {
    Value table = readTable();
    set_strings(table);
    // The reference points into the local table, so another thread replacing strings_ cannot
    // invalidate it before the text is copied.
    const Value& text = table[key][curLang()];
    return text.isString() ? text.asString() : std::string();
}

void LanguageHandler::setLanguage(int language) {
    if (language == 0 || language == 1) {
        setCurLang(language == 0 ? kRussian : kEnglish);
        auto game = SettingsManager::manager().valueListSettingForKey(settingGameLanguage);
        // The index is checked against the game list: with a single entry, language 1 is only
        // logged and the game language stays.
        if (game && language < game->valuesCount()) game->selectValueAtIndex(language);
        else if (game) platform::Log::printf("%s has no entry %d", settingGameLanguage, language);
    }
    platform::UserDefaults::standard().setString("currentLang", curLang());
    // The local shared pointer keeps the delegate alive during the call, and no lock is held, so
    // the delegate may call curLang() from its handler.
    if (auto d = delegate()) d->LanguageChanged();
}

std::string LanguageHandler::curLang() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return curLang_;
}

void LanguageHandler::setCurLang(const std::string& code) {
    std::lock_guard<std::mutex> lock(mutex_);
    curLang_ = code;
}

std::shared_ptr<LanguageHandlerDelegate> LanguageHandler::delegate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_.lock();
}

void LanguageHandler::setDelegate(const std::shared_ptr<LanguageHandlerDelegate>& delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = delegate;
}

Value LanguageHandler::strings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return strings_;
}

void LanguageHandler::set_strings(const Value& table) {
    std::lock_guard<std::mutex> lock(mutex_);
    strings_ = table;
}
