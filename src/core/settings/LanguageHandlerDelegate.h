#pragma once
// Receiver of the interface-language change and of the settings screens' music calls (the main menu).

class LanguageHandlerDelegate {
public:
    virtual ~LanguageHandlerDelegate();
    // Sent by LanguageHandler on every setLanguage, also when the language stays the same.
    virtual void LanguageChanged() = 0;
    // Sent by the settings screens; optional.
    virtual void MusicChanged() {}
    virtual void ForcePlay() {}
    virtual void ForceStop() {}
};
