#include "core/layout/CellFactory.h"

#include "core/base/SharedInstance.h"
#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceFile.h"

using namespace platform::ui;

CellFactory& CellFactory::sharedInstance() {
    return SharedInstance<CellFactory>::get([] { return new CellFactory(); }, [](CellFactory&) {});
}

std::shared_ptr<TableViewCell> CellFactory::cellWithNibNamed(const std::string& name) {
    CellFactory& factory = sharedInstance();
    // The loaded objects keep the cell alive until it is taken.
    const auto objects = InterfaceFile::load(name, factory);
    auto cell = factory.cell();
    factory.setCell({});
    // A missing or refused file has its log line from the loader.
    if (!cell && !InterfaceFile::pathForName(name).empty())
        platform::Log::line("CellFactory: interface file \"" + name + "\" connects no cell");
    return cell;
}

bool CellFactory::setOutlet(const std::string& name, const Reference& object) {
    if (name != "cell") return false;
    setCell(object.as<TableViewCell>());
    return true;
}
