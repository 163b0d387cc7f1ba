#include "cards/CardViewerFactory.h"

#include "cards/CardsController.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Log.h"

namespace {

struct ViewerClass {
    const char* name;
    std::shared_ptr<CardViewer> (*init)();
    std::shared_ptr<CardViewer> (*initWithSetId)(const std::string& setId, const std::string& cardId);
};

const ViewerClass kViewerClasses[] = {
    {"CardsController", [] { return std::shared_ptr<CardViewer>(CardsController::init()); },
     [](const std::string& setId, const std::string& cardId) {
         return std::shared_ptr<CardViewer>(CardsController::initWithSetId(setId, cardId));
     }},
};

const ViewerClass& viewerClass(const std::string& name) {
    for (const auto& entry : kViewerClasses)
        if (name == entry.name) return entry;
    platform::Log::line("No card viewer named \"" + name + "\"; showing " + kViewerClasses[0].name);
    return kViewerClasses[0];
}

}  // namespace

std::string CardViewerFactory::viewerClassName() {
    auto setting = SettingsManager::manager().valueListSettingForKey(settingFlipAnimation);
    return setting ? setting->value() : std::string();
}

std::shared_ptr<CardViewer> CardViewerFactory::viewer() { return viewerClass(viewerClassName()).init(); }

std::shared_ptr<CardViewer> CardViewerFactory::viewerWithSetId(const std::string& setId, const std::string& cardId) {
    return viewerClass(viewerClassName()).initWithSetId(setId, cardId);
}
