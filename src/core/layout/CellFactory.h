#pragma once
// Table rows laid out in interface files: the file connects its cell to the factory's outlet "cell"
// (the file's owner), and the factory hands the cell over. Cells keep the file's reuse identifier.
// Main thread only: the outlet is shared state.

#include <memory>
#include <string>

#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/TableViewCell.h"

class CellFactory : public platform::ui::InterfaceConnectable {
public:
    static CellFactory& sharedInstance();

    // cellWithNibNamed: a new cell from the named file; nullptr, with a log line, when the file is
    // missing or connects no cell.
    static std::shared_ptr<platform::ui::TableViewCell> cellWithNibNamed(const std::string& name);

    // The outlet, not owning: filled during a load, emptied when the cell is handed over.
    std::shared_ptr<platform::ui::TableViewCell> cell() const { return cell_.lock(); }
    void setCell(std::weak_ptr<platform::ui::TableViewCell> cell) { cell_ = std::move(cell); }

    bool setOutlet(const std::string& name, const Reference& object) override;

private:
    CellFactory() = default;
    std::weak_ptr<platform::ui::TableViewCell> cell_;
};
