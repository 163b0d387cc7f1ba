/*
 * Chooses a viewer class by the name held in a setting: the name is matched against a small table
 * whose entries carry the two creation functions, and the matching entry makes the viewer.
 */
#include "cards/CardViewerFactory.h"

#include "cards/CardsController.h"
#include "cards/EMEAGLCardsController.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Log.h"

namespace {

struct ViewerClass {
    const char* name;
    // When false, the whole name must be equal.
    bool prefix;  // any name that begins with it
    std::shared_ptr<CardViewer> (*init)();
    std::shared_ptr<CardViewer> (*initWithSetId)(const std::string& setId, const std::string& cardId);
};

template <class Viewer>
constexpr ViewerClass viewerEntry(const char* name, bool prefix) {
    // Lambdas without captures convert to plain function pointers, so the table needs no
    // allocation; each one widens the concrete viewer to the base pointer.
    return {name, prefix, [] { return std::shared_ptr<CardViewer>(Viewer::init()); },
            [](const std::string& setId, const std::string& cardId) {
                return std::shared_ptr<CardViewer>(Viewer::initWithSetId(setId, cardId));
            }};
}

// The single-card viewer first: it is also the fallback. Every "EMEAGL" name is the book.
const ViewerClass kViewerClasses[] = {
    viewerEntry<CardsController>("CardsController", false),
    viewerEntry<EMEAGLCardsController>("EMEAGL", true),
};

const ViewerClass& viewerClass(const std::string& name) {
    for (const auto& entry : kViewerClasses)
        if (entry.prefix ? name.rfind(entry.name, 0) == 0 : name == entry.name) return entry;
    platform::Log::line("No card viewer named \"" + name + "\"; showing " + kViewerClasses[0].name);
    return kViewerClasses[0];
}

}  // namespace

std::string CardViewerFactory::viewerClassName() {
    auto setting = SettingsManager::manager().valueListSettingForKey(settingFlipAnimation);
    // Without the setting the name is empty, which matches no entry and so leads to the logged
    // fallback.
    return setting ? setting->value() : std::string();
}

std::shared_ptr<CardViewer> CardViewerFactory::viewer() { return viewerClass(viewerClassName()).init(); }

std::shared_ptr<CardViewer> CardViewerFactory::viewerWithSetId(const std::string& setId, const std::string& cardId) {
    return viewerClass(viewerClassName()).initWithSetId(setId, cardId);
}
