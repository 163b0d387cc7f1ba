/*
 * Loads a panel from an interface file with the shared factory as the file's owner. The loader
 * passes the panel to setOutlet, which parks it in a weak field; getVictoryLabel takes it from
 * there, empties the field, sets the fonts and returns it. As the field is shared, one load has to
 * finish before the next begins.
 */
#include "games/VictoryLabelFactory.h"

#include "core/base/Globals.h"
#include "core/base/SharedInstance.h"
#include "core/settings/LanguageHandler.h"
#include "games/VictoryLabel.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

VictoryLabelFactory& VictoryLabelFactory::sharedInstance() {
    // The constructor is private, so the creation lambda has to stand inside a member function.
    // The second lambda does nothing.
    return SharedInstance<VictoryLabelFactory>::get([] { return new VictoryLabelFactory(); },
                                                    [](VictoryLabelFactory&) {});
}

// The order of the suffixes matters: an English tablet gives "VictoryLabel~ipad_en", an English
// phone "VictoryLabel_en".
std::string VictoryLabelFactory::fileName() {
    std::string name = "VictoryLabel";
    if (isIpad) name += "~ipad";
    if (LanguageHandler::manager().curLang() == "eng") name += "_en";
    return name;
}

std::shared_ptr<VictoryLabel> VictoryLabelFactory::getVictoryLabel() {
    VictoryLabelFactory& factory = sharedInstance();
    const std::string name = fileName();
    // The loaded objects keep the panel alive until it is taken.
    const auto objects = InterfaceFile::load(name, factory);
    // This is an owning pointer, so the panel outlives the loaded objects, which are released on
    // return.
    auto panel = factory.victoryLabel();
    // Without this, a later load that connects nothing could find the earlier panel again while
    // its caller still holds it.
    factory.setVictoryLabel({});
    if (!panel) {
        // A missing or refused file has its log line from the loader.
        if (!InterfaceFile::pathForName(name).empty())
            platform::Log::line("VictoryLabelFactory: interface file \"" + name + "\" connects no panel");
        return nullptr;
    }
    const Font regular = Font::named("PTSans-Regular", isIpad ? 24 : 12);
    // An outlet the file did not connect is null and is skipped.
    for (const auto& label : {panel->time(), panel->timeLabel(), panel->timeBonus(), panel->timeBonusLabel(),
                              panel->topLabel(), panel->summaryLabel(), panel->totalBonus(), panel->aimBonus(),
                              panel->aimBonusLabel(), panel->record(), panel->recordLabel()})
        if (label) label->setFont(regular);
    // The top label is also in the list above, so its bold font has to be set after the loop.
    if (auto top = panel->topLabel()) top->setFont(Font::named("PTSans-Bold", 36));
    return panel;
}

bool VictoryLabelFactory::setOutlet(const std::string& name, const Reference& object) {
    if (name != "victoryLabel") return false;
    setVictoryLabel(object.as<VictoryLabel>());
    return true;
}
