#pragma once
// Told by a value picker after every pick (the settings hub, which then reloads its rows and titles).

class ValueListSettingControllerDelegate {
public:
    virtual ~ValueListSettingControllerDelegate() = default;
    virtual void valueChanged() {}
};
