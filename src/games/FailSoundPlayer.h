#pragma once
// What a failed group asks of its game screen when its cards turn back.

class FailSoundPlayer {
public:
    virtual ~FailSoundPlayer() = default;
    virtual void playFailSound() = 0;
};
