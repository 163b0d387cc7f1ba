#pragma once
// Opens the card viewer from an alphabet table at the set's first card of a letter: the viewer the
// settings name, pushed when the set has pictures for the table's orientation, else presented over
// the table. One at a time: once a viewer opens, further letters open nothing until the table
// appears again. A letter without a card opens nothing and leaves later letters free.
// Main thread only.

#include <memory>
#include <string>

class CardSet;
class CardViewer;

namespace platform::ui {
class ViewController;
}

class LetterViewerOpener {
public:
    // The viewer opened, or nullptr.
    std::shared_ptr<CardViewer> openViewer(platform::ui::ViewController& table, const CardSet& set,
                                           const std::string& letter);
    // A viewer is being opened: the table has not appeared again since.
    bool openingMainView() const { return openingMainView_; }
    // The table's viewWillAppear.
    void tableWillAppear() { openingMainView_ = false; }

private:
    bool openingMainView_ = false;
};
