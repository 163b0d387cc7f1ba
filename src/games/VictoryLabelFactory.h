#pragma once
// Makes the victory panel from the interface file of the device class and language: "VictoryLabel",
// "~ipad" appended on a tablet, then "_en" in English. The file connects its panel to the factory's
// outlet "victoryLabel" (the file's owner); the factory gives the labels their fonts and hands the
// panel over. Main thread only: the outlet is shared state.

#include <memory>
#include <string>

#include "platform/ui/InterfaceConnectable.h"

class VictoryLabel;

class VictoryLabelFactory : public platform::ui::InterfaceConnectable {
public:
    // The one factory, made on first use under a lock and never destroyed.
    static VictoryLabelFactory& sharedInstance();

    // A new panel for the caller to own; nullptr, with a log line, when the file is missing or
    // connects no panel.
    static std::shared_ptr<VictoryLabel> getVictoryLabel();
    // The file name for the device class and the interface language now.
    static std::string fileName();

    // The outlet, not owning: filled during a load, emptied when the panel is handed over.
    std::shared_ptr<VictoryLabel> victoryLabel() const { return victoryLabel_.lock(); }
    void setVictoryLabel(std::weak_ptr<VictoryLabel> panel) { victoryLabel_ = std::move(panel); }

    bool setOutlet(const std::string& name, const Reference& object) override;

    VictoryLabelFactory(const VictoryLabelFactory&) = delete;
    VictoryLabelFactory& operator=(const VictoryLabelFactory&) = delete;

private:
    VictoryLabelFactory() = default;
    std::weak_ptr<VictoryLabel> victoryLabel_;
};
