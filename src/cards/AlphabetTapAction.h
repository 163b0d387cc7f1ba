#pragma once
// What a tap on a letter does in the alphabet tables, shared by both tables through the user
// defaults: 0 plays the letter's short sound, 1 opens the card viewer at the letter. Main thread only.

class AlphabetTapAction {
public:
    static constexpr const char* kDefaultsKey = "curentCardTapActionKey";
    static constexpr int kPlaySound = 0;
    static constexpr int kOpenViewer = 1;

    // The stored action; 0 when none is stored.
    static int stored();
    static void store(int action);
    // The switch's next action: 0 after 1, 1 after anything else.
    static int switched(int action) { return action == kOpenViewer ? kPlaySound : kOpenViewer; }
};
