#pragma once
// Told which set the user picked in a set picker; the delegate decides what the pick opens.

#include <memory>

class CardSet;
class SetPickController;

class SetPickControllerDelegate {
public:
    virtual ~SetPickControllerDelegate() = default;
    virtual void setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) = 0;
};
