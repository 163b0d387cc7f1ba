#pragma once
// Interface files: screens and table rows laid out in bundle files, made into views by name.
//
// A name is looked up in the bundle folder "interfaces/" like a picture: "NAME~ipad.plist" on a
// tablet ("NAME~iphone.plist" on a phone), else "NAME.plist". A name that already carries a variant
// ("VictoryLabel~ipad_en") is taken as it stands. Names are bundle names only: one that starts with
// "/" or has a ".." part is refused like a missing file.
//
// The file is a property list, a dictionary:
//   "objects"       array: the top-level objects, each a dictionary (below).
//   "ownerOutlets"  dictionary: outlet name of the owner -> id of an object ("view" -> "root").
// An object:
//   "class"         the registered class to make ("View", "Label", "RecordCell"). An unknown class
//                   gives a plain View.
//   "id"            text naming the object for connections; "owner" names the file's owner.
//   "frame"         "{{x, y}, {w, h}}" in the superview's points; set before anything else.
//   "subviews"      array of objects, added in order; a table cell's go into its content view, laid
//                   out for the cell's frame first.
//   "outlets"       dictionary: outlet name of this object -> id ("cardName" -> "name", and the
//                   references "delegate" or "target" -> "owner").
//   "actions"       (controls) array of {"event": "touchUpInside", "action": "record:",
//                   "target": id or "owner"}; events: touchDown, touchDownRepeat, touchDragInside,
//                   touchDragOutside, touchDragEnter, touchDragExit, touchUpInside, touchUpOutside,
//                   touchCancel, valueChanged, editingDidBegin, editingChanged, editingDidEnd.
//   and the keys of its class and of the classes it derives from, applied in any order:
//   View           "autoresizingMask" (array of flexibleLeftMargin, flexibleWidth,
//                  flexibleRightMargin, flexibleTopMargin, flexibleHeight, flexibleBottomMargin),
//                  "hidden", "alpha", "backgroundColor", "tag", "userInteractionEnabled",
//                  "clipsToBounds", "exclusiveTouch"
//   ImageView      "image"
//   Label          "text", "font", "textColor", "textAlignment", "numberOfLines", "shadowColor",
//                  "shadowOffset", "lineBreakMode" (wordWrap, truncateHead, truncateTail),
//                  "adjustsFontSizeToFitWidth", "minimumFontSize"
//   Control        "enabled", "contentHorizontalAlignment" (center, left, right)
//   Button         "buttonType" (custom or backArrow; taken when it is made), "images",
//                  "backgroundImages", "titles", "titleColors" (each a dictionary of state -> value;
//                  states normal, highlighted, disabled, selected), "font" and "lineBreakMode" (the
//                  title's), "imageEdgeInsets"
//   Switch         "on"
//   SegmentedControl "segments" (array of titles; taken when it is made), "selectedSegmentIndex"
//   ActivityIndicatorView "style" (whiteLarge, white, gray), "hidesWhenStopped"
//   ScrollView     "contentSize", "pagingEnabled", "bounces", "scrollEnabled",
//                  "showsHorizontalScrollIndicator", "showsVerticalScrollIndicator"
//   TableView      "style" (plain or grouped; taken when the table is made), "rowHeight",
//                  "sectionHeaderHeight", "sectionFooterHeight"
//   TableViewCell  "reuseIdentifier", "selectionStyle" (none or blue), "accessoryType" (none,
//                  disclosureIndicator or checkmark)
//   TextField      "text", "placeholder", "font", "textColor", "textAlignment", "borderStyle" (none
//                  or roundedRect)
//   TextView       "text", "font", "textColor", "editable", "contentInset"; the outlet "delegate"
//   Other libraries register their classes and keys (registerClass, registerKey).
// Value forms: texts, numbers and booleans as such; a colour is "#RRGGBB" or "#RRGGBBAA"; a picture
// is a bundle picture name (Image::named); a font is {"name": "PTSans-Bold", "size": 17} (no name:
// the system font; no size: 17); an alignment is left, center or right; a size is "{w, h}"; insets
// are "{top, left, bottom, right}".
//
// Loading makes every object, sets its keys and adds its subviews; then connects the outlets of the
// objects, those of the owner and the actions; then tells every made object that implements
// InterfaceConnectable awakeFromInterfaceFile(), in the order they were made. Nothing stops a load:
// a missing or unreadable file gives no objects, an unknown class a plain view, an unknown key,
// outlet, id, event or operation is skipped, and a value of the wrong form leaves the default;
// each leaves a log line naming the file.
//
// Main thread only, registration included.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceConnectable.h"

namespace platform::ui {

class Image;
class View;

class InterfaceFile {
public:
    using Objects = std::vector<std::shared_ptr<View>>;

    // The top-level objects of the named file, owner receiving its outlets. An owner given by
    // reference is not shared: the file's references to it (targets, delegates) stay empty.
    static Objects load(const std::string& name, const std::shared_ptr<InterfaceConnectable>& owner);
    static Objects load(const std::string& name, InterfaceConnectable& owner);
    // The same from a file path (tests).
    static Objects loadFile(const std::string& path, const std::shared_ptr<InterfaceConnectable>& owner);

    // The bundle path the name selects; empty when it is refused or no file exists.
    static std::string pathForName(const std::string& name);

    // The class registry. A factory gets the object's dictionary and answers a new view (nullptr: a
    // plain view is made instead). Registering a name again replaces it.
    using Factory = std::function<std::shared_ptr<View>(const Value& object)>;
    static void registerClass(const std::string& name, Factory factory);
    template <class T>
    static void registerClass(const std::string& name) {
        registerClass(name, [](const Value&) { return std::make_shared<T>(); });
    }
    static bool isRegistered(const std::string& name);

    // A key for the objects that are a T: read(value) gives the value in its form (nullopt: wrong
    // form), set(object, value) applies it. Registering a key again for the same class replaces it;
    // for a subclass, it takes the subclass's objects over.
    template <class T, class Read, class Set>
    static void registerKey(const std::string& key, Read read, Set set) {
        addKey(key, typeid(T), [read, set](View& view, const Value& value) {
            auto* object = dynamic_cast<T*>(&view);
            if (!object) return KeyResult::NotThisClass;
            auto parsed = read(value);
            if (!parsed) return KeyResult::WrongForm;
            std::invoke(set, *object, *parsed);
            return KeyResult::Applied;
        });
    }

    // The value forms.
    static std::optional<std::string> readString(const Value& value);
    static std::optional<double> readNumber(const Value& value);
    static std::optional<int> readInteger(const Value& value);
    static std::optional<bool> readBool(const Value& value);
    static std::optional<Color> readColor(const Value& value);
    static std::optional<Rect> readRect(const Value& value);
    static std::optional<Size> readSize(const Value& value);
    static std::optional<EdgeInsets> readInsets(const Value& value);
    static std::optional<Font> readFont(const Value& value);
    // A picture name; the picture itself is nullptr, with a log line, when the bundle has none.
    static std::optional<std::shared_ptr<Image>> readImage(const Value& value);

private:
    enum class KeyResult { NotThisClass, Applied, WrongForm };
    using KeyHandler = std::function<KeyResult(View&, const Value&)>;
    struct Registry;
    class Loader;
    static Registry& registry();
    static void addKey(const std::string& key, std::type_index type, KeyHandler handler);
    static Objects loadNamed(const std::string& name, std::shared_ptr<InterfaceConnectable> shared,
                             InterfaceConnectable& owner);
    static Objects loadPath(const std::string& path, const std::string& label,
                            std::shared_ptr<InterfaceConnectable> shared, InterfaceConnectable& owner);
};

}  // namespace platform::ui
