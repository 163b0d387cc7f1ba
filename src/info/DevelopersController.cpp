/*
 * Shows the bundled developers list as a table with one section per entry: the header carries the
 * entry's rank and the single row its name. The section number is therefore the index into
 * developers_, and the row number is not used. A tap on an entry with a link stores the address in
 * developerLink_ and asks first; the alert's answer opens or drops it.
 */
#include "info/DevelopersController.h"

#include "core/base/Globals.h"
#include "core/layout/CellFactory.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/TextFormat.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "info/DeveloperCell.h"
#include "info/TableScreenFrame.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Label.h"
#include "platform/ui/UrlOpener.h"

using namespace platform::ui;

namespace {
std::string text(const std::string& key) { return LanguageHandler::manager().stringForKey(key); }
}  // namespace

DevelopersController::DevelopersController() {
    auto list = platform::PropertyList::readFile(platform::FileUtil::join(platform::Bundle::path(), "developers_list.plist"));
    // A missing file or a root that is no array becomes an empty array, so the table simply has no
    // sections.
    developers_ = list && list->isArray() ? *list : platform::Value(platform::Array());
    setTitle(text("DEVELOPERS"));
}

void DevelopersController::loadView() {
    ViewController::loadView();
    auto self = std::static_pointer_cast<DevelopersController>(shared_from_this());
    tableView_ = TableScreenFrame::install(*view(), 50, self, self);
}

void DevelopersController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    CrashBreadcrumb::enter("Pelkora: Developers controller");
}

int DevelopersController::numberOfSectionsInTableView(TableView&) { return int(developers_.size()); }

int DevelopersController::numberOfRowsInSection(TableView&, int) { return 1; }

std::shared_ptr<TableViewCell> DevelopersController::cellForRowAtIndexPath(TableView& tableView,
                                                                           const IndexPath& indexPath) {
    // A cell that is missing or of another type comes out null and is made from the interface file
    // instead.
    auto cell = std::dynamic_pointer_cast<DeveloperCell>(tableView.dequeueReusableCellWithIdentifier("DeveloperCell"));
    if (!cell) {
        cell = std::dynamic_pointer_cast<DeveloperCell>(CellFactory::cellWithNibNamed("DeveloperCell"));
        if (!cell) return std::make_shared<TableViewCell>();  // the file is missing: an empty row
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->textLabel().setFont(Font::named("PTSans-Regular", 17));
    }
    // Runs for reused cells too, which still hold the entry of another section.
    cell->setDeveloperDict(entry(indexPath.section));
    return cell;
}

std::optional<double> DevelopersController::heightForHeaderInSection(TableView&, int section) {
    // The first header is exactly as high as its label needs: 25 + 25 = 50 on the tablet, 5 + 25 =
    // 30 on the phone, from the offset and label height in viewForHeaderInSection(). Sections 1
    // and 2 get 12, later ones 25.
    if (section == 0) return isIpad ? 50 : 30;
    return section <= 2 ? 12 : 25;
}

std::shared_ptr<View> DevelopersController::viewForHeaderInSection(TableView&, int section) {
    auto header = std::make_shared<View>();
    const double y = section == 0 ? (isIpad ? 25 : 5) : 0;
    auto label = std::make_shared<Label>(Rect(isIpad ? 60 : 10, y, 300, 25));
    // The rank is a key of the string table, not the text shown.
    label->setText(text(entry(section)["rank"].asString()));
    label->setTextColor(Color::rgb255(0, 104, 130));
    label->setBackgroundColor(Color::clear());
    label->setFont(Font::named("PTSans-Regular", 17));
    label->setShadowColor(Color::white(1, 0.85));
    label->setShadowOffset(Size(0, 1));
    header->addSubview(label);
    return header;
}

std::optional<double> DevelopersController::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    // Uses the same test by which the cell hides its second line, so height and content agree.
    return DeveloperCell::hasSubname(entry(indexPath.section)) ? 70 : 50;
}

void DevelopersController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const platform::Value& link = entry(indexPath.section)["link"];
    // The link is a string-table key as well, so the address can differ by language. An entry
    // without a link, or with an empty text for it, is only deselected.
    const std::string linkText = link.isString() ? text(link.asString()) : std::string();
    if (linkText.empty()) return;
    // The table's text must come without a scheme, since one is put before it here; the alert
    // shows the text without it.
    developerLink_ = "http://" + linkText;
    // The handler holds a shared_ptr, so the controller lives until the question is answered even
    // if its screen has gone.
    auto self = std::static_pointer_cast<DevelopersController>(shared_from_this());
    Alert::show(text("ABOUT_DEVELOPER"), TextFormat::format(text("ABOUT_DEVELOPER_FULL"), {linkText}), text("CANCEL"),
                {text("GO")}, [self](int index) { self->alertViewClickedButtonAtIndex(index); });
}

void DevelopersController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex != 0 && !developerLink_.empty()) UrlOpener::openURL(developerLink_);
    // Cleared after either answer, so a stored address serves one question only and a further call
    // opens nothing.
    developerLink_.clear();
}
