#pragma once
// Told of every change of a card set's download state, progress or downloaded flag, on the thread that
// made the change (the download thread during a download).

class CardSet;

class CardSetDelegate {
public:
    virtual ~CardSetDelegate();
    virtual void cardSetChangedState(CardSet& set, int state) = 0;
};
