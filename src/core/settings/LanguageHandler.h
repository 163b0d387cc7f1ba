#pragma once
// The interface language (Russian or English) and the application's string table: the bundle's
// "strings.plist", which maps each text key to its texts by language code ("rus", "eng").

#include <memory>
#include <mutex>
#include <string>

#include "core/settings/LanguageHandlerDelegate.h"
#include "platform/foundation/Value.h"

class LanguageHandler {
public:
    // Created on first use under a lock and never destroyed. Creating it reads the string table and
    // applies the "kAppLanguage" setting's selected index (which creates the settings manager).
    static LanguageHandler& manager();

    // The text of the key in the current language, read afresh from the bundle's table; empty when the
    // table, the key or its text in that language is missing (there is no fallback).
    std::string stringForKey(const std::string& key);

    // 0 Russian, 1 English: sets the language and selects the same entry of "kGameLanguage". Any other
    // number changes neither. Then stores the language under "currentLang" and tells the delegate.
    void setLanguage(int language);

    // "rus" or "eng"; empty only before the handler's creation has applied a language.
    std::string curLang() const;
    void setCurLang(const std::string& code);

    // Not owned.
    std::shared_ptr<LanguageHandlerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<LanguageHandlerDelegate>& delegate);

    // The string table last read.
    platform::Value strings() const;
    void set_strings(const platform::Value& table);

    // Tests only: forgets the shared instance so that the next manager() creates a new one.
    static void resetForTesting();

    LanguageHandler(const LanguageHandler&) = delete;
    LanguageHandler& operator=(const LanguageHandler&) = delete;

private:
    LanguageHandler() = default;
    void init();
    static platform::Value readTable();

    mutable std::mutex mutex_;
    platform::Value strings_;
    std::string curLang_;
    std::weak_ptr<LanguageHandlerDelegate> delegate_;
};
