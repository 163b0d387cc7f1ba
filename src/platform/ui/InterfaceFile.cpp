/*
 * Builds a tree of views from a property list and connects it to an owner. A load resolves the
 * name to a path, reads the list and hands it to a Loader, which first makes all the objects, then
 * sets outlets, then connects actions, and last runs the awake hooks. Factories and key handlers
 * come from one registry shared by all loads, so a class must be registered before a file that
 * uses it is loaded. Mistakes inside a readable file are logged and passed over, and the rest
 * still loads; a file without an "objects" array makes nothing.
 */
#include "platform/ui/InterfaceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/InterfaceClasses.h"

namespace platform::ui {

// Maps a class name to the factory that makes it, and a key to its handlers, at most one for each
// type.
struct InterfaceFile::Registry {
    std::map<std::string, Factory> classes;
    struct Key {
        std::type_index type;
        KeyHandler apply;
    };
    std::map<std::string, std::vector<Key>> keys;  // tried from the last one registered
};

// The platform's own classes are in from the first use on; a library's come with its explicit call
// (a static initialiser in a static library's unreferenced object file would never run).
InterfaceFile::Registry& InterfaceFile::registry() {
    static auto* r = new Registry;
    static bool ready = false;
    if (!ready) {
        // Set before the call below, so that a registration that comes back through registry()
        // finds the map instead of starting over without end.
        ready = true;
        registerPlatformInterfaceClasses();
    }
    return *r;
}

namespace {

// The file being loaded, for the log lines of the value readers (loads may nest through a hook).
const std::string* gCurrentFile = nullptr;

// Takes the file as an argument, since some messages are written before a Loader exists.
void logLine(const std::string& file, const std::string& message) {
    Log::line("Interface file \"" + file + "\": " + message);
}

// Reserved: outlets and action targets use it for the owner, so a made object cannot be found by
// it.
const std::string kOwnerId = "owner";

// Keeps names relative and inside their folder: an empty name, a leading slash or a ".." segment
// is refused. "a/../b" fails, while "a..b" passes because only whole segments are compared.
bool isBundleName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // The bound is inclusive so that the empty segment after a trailing slash is handled too. For
    // "a/b" start goes 0, 2, 4 and the loop ends past size 3.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// "{a, b, ...}" of n numbers, each a group of the pattern.
std::string braces(int n) {
    // One capturing group per number; the inner groups do not capture, so group i is the i-th
    // number. Forms such as "5", "5.", ".5" and "-2e3" match.
    static const std::string number = R"(\s*([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?)\s*)";
    std::string pattern = R"(\s*\{)";
    for (int i = 0; i < n; ++i) pattern += (i ? "," : "") + number;
    return pattern + R"(\}\s*)";
}

// The numbers of a text of that form, in order.
std::optional<std::vector<double>> numbers(const Value& value, const std::regex& form) {
    std::smatch m;
    // The whole text must match, so anything after the closing brace makes it fail.
    if (!value.isString() || !std::regex_match(value.asString(), m, form)) return std::nullopt;
    std::vector<double> out;
    // Group 0 is the whole match, so the numbers begin at 1.
    for (size_t i = 1; i < m.size(); ++i) out.push_back(std::strtod(m[i].str().c_str(), nullptr));
    return out;
}

// Names must match exactly, including case; an unknown one gives nullopt, which connectActions
// logs.
std::optional<unsigned> controlEvent(const std::string& name) {
    static const std::map<std::string, unsigned> events = {
        {"touchDown", ControlEventTouchDown},
        {"touchDownRepeat", ControlEventTouchDownRepeat},
        {"touchDragInside", ControlEventTouchDragInside},
        {"touchDragOutside", ControlEventTouchDragOutside},
        {"touchDragEnter", ControlEventTouchDragEnter},
        {"touchDragExit", ControlEventTouchDragExit},
        {"touchUpInside", ControlEventTouchUpInside},
        {"touchUpOutside", ControlEventTouchUpOutside},
        {"touchCancel", ControlEventTouchCancel},
        {"valueChanged", ControlEventValueChanged},
        {"editingDidBegin", ControlEventEditingDidBegin},
        {"editingChanged", ControlEventEditingChanged},
        {"editingDidEnd", ControlEventEditingDidEnd},
    };
    auto it = events.find(name);
    return it == events.end() ? std::nullopt : std::optional<unsigned>(it->second);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Loading

class InterfaceFile::Loader {
public:
    // The owner comes twice: the reference is there for every load, while the shared pointer is
    // null when the caller passed only a reference. The owner must outlive run().
    Loader(std::string file, std::shared_ptr<InterfaceConnectable> shared, InterfaceConnectable& owner)
        : file_(std::move(file)), shared_(std::move(shared)), owner_(owner) {}

    Objects run(const Value& root) {
        // A hook or factory may load another file; the outer name is put back at the end, so later
        // messages name the right file.
        const std::string* outer = gCurrentFile;
        gCurrentFile = &file_;
        Objects top;
        for (const auto& entry : root["objects"].asArray()) {
            if (!entry.isDictionary()) {
                log("a top-level entry is no object; skipped");
                continue;
            }
            // Only top-level views are returned; the others are held by their parents.
            top.push_back(make(entry));
        }
        // Starts only when every object exists, so an outlet may name an object that stands later
        // in the file. Nothing is added to made_ from here on, so pointers to its elements stay
        // valid.
        for (const auto& m : made_)
            connectOutlets(dynamic_cast<InterfaceConnectable*>(m.view.get()), &m, (*m.entry)["outlets"]);
        connectOutlets(&owner_, nullptr, root["ownerOutlets"]);
        for (const auto& m : made_) connectActions(m);
        // A separate last pass, so that a hook can use outlets and actions of any object. Parents
        // come before their subviews, the order in which make() stored them.
        for (const auto& m : made_)
            if (auto* c = dynamic_cast<InterfaceConnectable*>(m.view.get())) c->awakeFromInterfaceFile();
        gCurrentFile = outer;
        return top;
    }

private:
    // Holds what the later passes need of one object. The entry points into the property list,
    // which must live until run() returns; the shared pointer keeps the view alive even if a hook
    // removes it from its parent.
    struct Made {
        std::shared_ptr<View> view;
        const Value* entry;
        std::string className, id;
    };

    void log(const std::string& message) const { logLine(file_, message); }

    static std::string describe(const Made& m) { return m.className + (m.id.empty() ? "" : " \"" + m.id + "\""); }

    // Makes one object and, by calling itself, everything below it. The frame is set first, then
    // the other keys are applied, then the subviews are added, so key handlers run before any
    // subview from the file is in place.
    std::shared_ptr<View> make(const Value& entry) {
        Made m{nullptr, &entry, entry["class"].asString(), entry["id"].asString()};
        auto& classes = registry().classes;
        auto it = classes.find(m.className);
        if (it != classes.end()) m.view = it->second(entry);
        // A factory that returns nullptr is treated like an unknown class. The plain view takes
        // its place so that the frame, id and subviews are still used.
        if (!m.view) {
            log("unknown class \"" + m.className + "\"" + (m.id.empty() ? "" : " of \"" + m.id + "\"") +
                "; made a plain view");
            m.view = std::make_shared<View>();
        }
        if (entry.contains("frame")) {
            if (auto frame = readRect(entry["frame"]))
                m.view->setFrame(*frame);
            else
                log("\"frame\" of " + describe(m) + " is not a rectangle; left empty");
        }
        for (const auto& [key, value] : entry.asDictionary()) {
            static const char* structural[] = {"class", "id", "frame", "subviews", "outlets", "actions"};
            // These keys are handled elsewhere in the Loader; without the test applyKey would look
            // for handlers for them.
            if (std::find(std::begin(structural), std::end(structural), key) != std::end(structural)) continue;
            applyKey(m, key, value);
        }
        if (!m.id.empty()) {
            if (m.id == kOwnerId)
                log("the id \"owner\" names the owner; " + m.className + " keeps no id");
            else if (!ids_.emplace(m.id, made_.size()).second)
                log("the id \"" + m.id + "\" is used twice; the first object keeps it");
        }
        // Stored before the children, which puts parents first. It is a copy because the recursion
        // can move the vector's elements, while the local m is still used below.
        made_.push_back(m);
        const auto& subviews = entry["subviews"];
        // A missing "subviews" is normal and not logged; only another kind of value is.
        if (!subviews.isNull() && !subviews.isArray()) log("\"subviews\" of " + describe(m) + " is no array");
        View& host = subviewHost(*m.view);
        for (const auto& child : subviews.asArray()) {
            // The child comes back with its own subtree complete before it joins its parent.
            if (child.isDictionary())
                host.addSubview(make(child));
            else
                log("a subview of " + describe(m) + " is no object; skipped");
        }
        return m.view;
    }

    // Offers the value to the key's handlers, newest first, so one registered later for a more
    // special class goes ahead of the general one. Applied ends the search; WrongForm ends it too,
    // with a log line; any other answer passes the value on. If no handler takes it, the key is
    // logged as unknown.
    void applyKey(const Made& m, const std::string& key, const Value& value) {
        auto& keys = registry().keys;
        auto it = keys.find(key);
        if (it != keys.end()) {
            for (auto h = it->second.rbegin(); h != it->second.rend(); ++h) {
                auto result = h->apply(*m.view, value);
                if (result == KeyResult::Applied) return;
                if (result == KeyResult::WrongForm) {
                    log("\"" + key + "\" of " + describe(m) + " has the wrong form (" + value.describe() +
                        "); left as it was");
                    return;
                }
            }
        }
        log("unknown key \"" + key + "\" of " + describe(m) + "; skipped");
    }

    // A cell's subviews go into its content view, laid out first for the cell's frame so that they
    // follow the cell's later sizes from the file's.
    static View& subviewHost(View& view) {
        auto* cell = dynamic_cast<TableViewCell*>(&view);
        if (!cell) return view;
        // make() has set the frame by now, so this layout works from the size given in the file.
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        return cell->contentView();
    }

    // The object an id names, for an outlet or an action.
    std::optional<InterfaceConnectable::Reference> reference(const std::string& id) const {
        // When the owner was passed only by reference, shared_ is null and the outlet gets an
        // empty Reference, not a failed lookup.
        if (id == kOwnerId) return InterfaceConnectable::Reference(shared_);
        auto it = ids_.find(id);
        if (it == ids_.end()) return std::nullopt;
        return InterfaceConnectable::Reference(made_[it->second].view);
    }

    // Unlike reference(), this works for an owner that is not shared, since only a plain pointer
    // is needed. An unknown id and an object that is no InterfaceConnectable both give nullptr.
    InterfaceConnectable* receiver(const std::string& id) const {
        if (id == kOwnerId) return &owner_;
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : dynamic_cast<InterfaceConnectable*>(made_[it->second].view.get());
    }

    // The outlets of a made object (`of`) or, for nullptr, of the owner.
    void connectOutlets(InterfaceConnectable* target, const Made* of, const Value& outlets) {
        const std::string whose = of ? describe(*of) : "the owner";
        if (outlets.isNull()) return;
        if (!outlets.isDictionary()) {
            log("the outlets of " + whose + " are no dictionary");
            return;
        }
        for (const auto& [name, id] : outlets.asDictionary()) {
            // An id that names nothing is logged and setOutlet is not called, so that outlet stays
            // as it was.
            auto object = reference(id.asString());
            if (!object)
                log("outlet \"" + name + "\" of " + whose + " names no object (" + id.describe() + ")");
            else if (!target || !target->setOutlet(name, *object))
                log("unknown outlet \"" + name + "\" of " + whose + "; skipped");
        }
    }

    void connectActions(const Made& m) {
        const auto& actions = (*m.entry)["actions"];
        if (actions.isNull()) return;
        // Only controls send events; actions listed on another view are skipped together with one
        // log line.
        auto* control = dynamic_cast<Control*>(m.view.get());
        if (!control || !actions.isArray()) {
            log("the actions of " + describe(m) + " are skipped: " + (control ? "no array" : "not a control"));
            return;
        }
        for (const auto& a : actions.asArray()) {
            const std::string operation = a["action"].asString(), target = a["target"].asString();
            auto event = controlEvent(a["event"].asString());
            InterfaceConnectable* r = receiver(target);
            // Only the first problem of an entry is logged, and the next entry is still tried. An
            // entry holds one event, so an operation for two events needs two entries.
            if (!event)
                log("unknown event " + a["event"].describe() + " of " + describe(m) + "; skipped");
            else if (!r)
                log("action \"" + operation + "\" of " + describe(m) + " aims at no receiver (" +
                    a["target"].describe() + ")");
            else if (!r->connectAction(*control, operation, *event))
                log("unknown action \"" + operation + "\" of " + describe(m) + " at \"" + target + "\"; skipped");
        }
    }

    std::string file_;
    std::shared_ptr<InterfaceConnectable> shared_;
    InterfaceConnectable& owner_;
    // In the order made, each parent before its subviews.
    std::vector<Made> made_;
    // From an id to its index in made_; an index stays right while the vector grows.
    std::map<std::string, size_t> ids_;
};

InterfaceFile::Objects InterfaceFile::load(const std::string& name,
                                           const std::shared_ptr<InterfaceConnectable>& owner) {
    // Tested before the owner is dereferenced below; without an owner nothing is loaded.
    if (!owner) return {};
    return loadNamed(name, owner, *owner);
}

InterfaceFile::Objects InterfaceFile::load(const std::string& name, InterfaceConnectable& owner) {
    return loadNamed(name, nullptr, owner);
}

InterfaceFile::Objects InterfaceFile::loadFile(const std::string& path,
                                               const std::shared_ptr<InterfaceConnectable>& owner) {
    if (!owner) return {};
    // Takes the path as given, without the bundle name test, and uses it as the name in log lines.
    return loadPath(path, path, owner, *owner);
}

InterfaceFile::Objects InterfaceFile::loadNamed(const std::string& name, std::shared_ptr<InterfaceConnectable> shared,
                                                InterfaceConnectable& owner) {
    // pathForName tests this too, but answers a bad name and a missing file alike with an empty
    // path; testing here lets the log tell them apart.
    if (!isBundleName(name)) {
        logLine(name, "refused: not a bundle name");
        return {};
    }
    const std::string path = pathForName(name);
    if (path.empty()) {
        logLine(name, "not found in the bundle");
        return {};
    }
    return loadPath(path, name, std::move(shared), owner);
}

InterfaceFile::Objects InterfaceFile::loadPath(const std::string& path, const std::string& label,
                                               std::shared_ptr<InterfaceConnectable> shared,
                                               InterfaceConnectable& owner) {
    std::string error;
    auto root = PropertyList::readFile(path, &error);
    // The tests run in this order because each relies on the one before. A list that is read but
    // has the wrong shape is logged as having no "objects" array; a failed read gives the reader's
    // own error.
    if (!root || !root->isDictionary() || !(*root)["objects"].isArray()) {
        logLine(label, "unreadable (" + (root ? std::string("no \"objects\" array") : error) + "); nothing made");
        return {};
    }
    // root stays alive in this function for the whole run, as the Loader's pointers into it
    // require.
    return Loader(label, std::move(shared), owner).run(*root);
}

// On a tablet "menu" is looked up as interfaces/menu~ipad.plist, then interfaces/menu.plist. A
// name that contains "~" goes straight to the file it names. The answer is empty when neither is
// found.
std::string InterfaceFile::pathForName(const std::string& name) {
    if (!isBundleName(name)) return "";
    const std::string base = "interfaces/" + name;
    if (name.find('~') == std::string::npos) {
        auto variant = Bundle::pathForResource(base + (Device::current().isTablet() ? "~ipad" : "~iphone") + ".plist");
        if (!variant.empty()) return variant;
    }
    return Bundle::pathForResource(base + ".plist");
}

// ---------------------------------------------------------------------------------------------------
// The registry

void InterfaceFile::registerClass(const std::string& name, Factory factory) {
    // A second registration of a name replaces the first. registry() has already put the
    // platform's classes in, so a later call can replace one of those as well.
    registry().classes[name] = std::move(factory);
}

bool InterfaceFile::isRegistered(const std::string& name) { return registry().classes.count(name) != 0; }

void InterfaceFile::addKey(const std::string& key, std::type_index type, KeyHandler handler) {
    auto& handlers = registry().keys[key];
    for (auto& h : handlers)
        if (h.type == type) {
            // Replaces the handler but keeps its place, so registering a type again does not
            // change the order in which applyKey tries them.
            h.apply = std::move(handler);
            return;
        }
    handlers.push_back({type, std::move(handler)});
}

// ---------------------------------------------------------------------------------------------------
// Value forms

std::optional<std::string> InterfaceFile::readString(const Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

std::optional<double> InterfaceFile::readNumber(const Value& value) {
    // There is no conversion from text: the string "12" is refused.
    if (!value.isNumber()) return std::nullopt;
    return value.asReal();
}

std::optional<int> InterfaceFile::readInteger(const Value& value) {
    if (value.isInteger()) return int(value.asInt());
    // A real is taken only when it is whole: 3.0 gives 3, while 3.5 is refused rather than
    // rounded.
    if (value.isReal() && std::floor(value.asReal()) == value.asReal()) return int(value.asReal());
    return std::nullopt;
}

std::optional<bool> InterfaceFile::readBool(const Value& value) {
    if (!value.isBool()) return std::nullopt;
    return value.asBool();
}

std::optional<Color> InterfaceFile::readColor(const Value& value) {
    static const std::regex form("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    if (!value.isString() || !std::regex_match(value.asString(), form)) return std::nullopt;
    const std::string hex = value.asString().substr(1);
    // Reads the i-th pair of hex digits. "#FF800080" gives 255, 128, 0 and an alpha of 128 / 255,
    // about 0.5; six digits give an alpha of 1.
    auto byte = [&](size_t i) { return int(std::strtol(hex.substr(2 * i, 2).c_str(), nullptr, 16)); };
    return Color::rgb255(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) / 255.0 : 1.0);
}

std::optional<Rect> InterfaceFile::readRect(const Value& value) {
    // Two pairs inside outer braces: "{{10, 20}, {100, 50}}" gives the groups 10, 20, 100, 50, in
    // the order Rect takes them.
    static const std::regex form(R"(\s*\{)" + braces(2) + "," + braces(2) + R"(\}\s*)");
    auto n = numbers(value, form);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Size> InterfaceFile::readSize(const Value& value) {
    static const std::regex form(braces(2));
    auto n = numbers(value, form);
    if (!n) return std::nullopt;
    return Size{(*n)[0], (*n)[1]};
}

std::optional<EdgeInsets> InterfaceFile::readInsets(const Value& value) {
    static const std::regex form(braces(4));
    auto n = numbers(value, form);
    if (!n) return std::nullopt;
    // The four numbers fill EdgeInsets in the order written.
    return EdgeInsets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

// Both entries are optional: an empty dictionary gives the system font at 17, and a name alone
// gives that font at 17. An unknown key, a wrong type or a size not above zero refuses the whole
// font instead of using part of it.
std::optional<Font> InterfaceFile::readFont(const Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    std::string name;
    double size = 17;
    for (const auto& [key, v] : value.asDictionary()) {
        if (key == "name" && v.isString())
            name = v.asString();
        else if (key == "size" && v.isNumber() && v.asReal() > 0)
            size = v.asReal();
        else
            return std::nullopt;
    }
    return name.empty() ? Font::system(size) : Font::named(name, size);
}

// The two layers differ: nullopt means the value is no string, while a null picture inside means a
// proper name without a loadable picture. The second case is logged here, as the caller gets a
// filled result.
std::optional<std::shared_ptr<Image>> InterfaceFile::readImage(const Value& value) {
    if (!value.isString()) return std::nullopt;
    auto image = Image::named(value.asString());
    // Outside a load there is no current file, so the line shows "?" instead.
    if (!image) logLine(gCurrentFile ? *gCurrentFile : "?", "no picture \"" + value.asString() + "\" in the bundle");
    return image;
}

}  // namespace platform::ui
