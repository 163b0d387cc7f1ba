/*
 * Looks up a class name in one process-wide table and runs the factory found there to build a view
 * from a layout entry. The table starts with four kinds and changes through registerClass; lookups
 * take no lock.
 */
#include "core/layout/ManualLayoutClassRegistry.h"

#include <map>

#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLImageView.h"

namespace {
using R = ManualLayoutClassRegistry;

std::map<std::string, R::Factory>& factories() {
    // Built on first use and never destroyed, so a static initialiser in another source file can
    // already register a class.
    static auto* table = new std::map<std::string, R::Factory>{
        {"ManualLayoutView", R::factory<ManualLayoutView>()},
        {"MLImageView", R::factory<MLImageView>()},
        {"MLButtonView", R::factory<MLButtonView>()},
        {"MLCardView", R::factory<MLCardView>()},
    };
    return *table;
}
}  // namespace

std::shared_ptr<ManualLayoutView> ManualLayoutClassRegistry::create(const std::string& className,
                                                                    const platform::Value& entry) {
    auto it = factories().find(className);
    return it == factories().end() ? nullptr : it->second(entry);
}

void ManualLayoutClassRegistry::registerClass(const std::string& className, Factory factory) {
    factories()[className] = std::move(factory);
}
