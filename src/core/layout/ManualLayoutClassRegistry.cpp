#include "core/layout/ManualLayoutClassRegistry.h"

#include <functional>
#include <map>

#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLImageView.h"

namespace {
using Factory = std::function<std::shared_ptr<ManualLayoutView>(const platform::Value&)>;

template <class T>
Factory factory() {
    return [](const platform::Value& entry) { return std::make_shared<T>(entry); };
}

const std::map<std::string, Factory>& factories() {
    static const auto* table = new std::map<std::string, Factory>{
        {"ManualLayoutView", factory<ManualLayoutView>()},
        {"MLImageView", factory<MLImageView>()},
        {"MLButtonView", factory<MLButtonView>()},
        {"MLCardView", factory<MLCardView>()},
    };
    return *table;
}
}  // namespace

std::shared_ptr<ManualLayoutView> ManualLayoutClassRegistry::create(const std::string& className,
                                                                    const platform::Value& entry) {
    auto it = factories().find(className);
    return it == factories().end() ? nullptr : it->second(entry);
}
