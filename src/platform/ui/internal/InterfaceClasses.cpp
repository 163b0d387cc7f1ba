/*
 * Tells the interface file reader which class names a file may use and which keys each class
 * takes. A key joins a reader, which turns a Value into a typed value or nullopt, with a setter
 * that applies it to the finished object. Whatever a constructor needs is read from the object's
 * Value by the class's maker instead, and its key is registered with a setter that does nothing.
 * Registration must come before any file using these names is read, and after this file's static
 * tables are built, since it copies them.
 */
#include "platform/ui/internal/InterfaceClasses.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

using F = InterfaceFile;

// Combines an array of names into one mask: ["flexibleWidth", "flexibleHeight"] sets those two
// bits. An empty array is valid and gives AutoresizingNone, and a repeated name changes nothing.
std::optional<unsigned> autoresizing(const Value& value) {
    static const std::map<std::string, unsigned> flags = {
        {"flexibleLeftMargin", AutoresizingFlexibleLeftMargin},
        {"flexibleWidth", AutoresizingFlexibleWidth},
        {"flexibleRightMargin", AutoresizingFlexibleRightMargin},
        {"flexibleTopMargin", AutoresizingFlexibleTopMargin},
        {"flexibleHeight", AutoresizingFlexibleHeight},
        {"flexibleBottomMargin", AutoresizingFlexibleBottomMargin},
    };
    if (!value.isArray()) return std::nullopt;
    unsigned mask = AutoresizingNone;
    for (const auto& name : value.asArray()) {
        auto it = flags.find(name.asString());
        // One unknown name refuses the whole array, so a misspelt flag cannot leave a half-built
        // mask.
        if (it == flags.end()) return std::nullopt;
        mask |= it->second;
    }
    return mask;
}

// A reader of a text that names one of the values.
template <class E>
auto oneOf(std::map<std::string, E> names) {
    // The returned reader owns its copy of the table, so it can be kept for later or, as the
    // makers below do, called once on the spot.
    return [names = std::move(names)](const Value& value) -> std::optional<E> {
        // The match is exact, capitals included. A text outside the table gives nullopt, not a
        // default; choosing a default is left to the caller.
        auto it = names.find(value.asString());
        return it == names.end() ? std::nullopt : std::optional<E>(it->second);
    };
}

// These tables hold the words files use for the enum values. Renaming or dropping an entry makes
// its reader refuse files that still use the old word; a new enum value cannot be named in a file
// until it is added here.
const std::map<std::string, TableViewStyle> kTableStyles = {{"plain", TableViewStyle::Plain},
                                                            {"grouped", TableViewStyle::Grouped}};
const std::map<std::string, ButtonType> kButtonTypes = {{"custom", ButtonType::Custom},
                                                        {"backArrow", ButtonType::BackArrow}};
// Shared by Label and by Button, which applies it to its title label, so an entry added here is
// accepted for both.
const std::map<std::string, LineBreakMode> kLineBreakModes = {{"wordWrap", LineBreakMode::WordWrap},
                                                              {"truncateHead", LineBreakMode::TruncateHead},
                                                              {"truncateTail", LineBreakMode::TruncateTail}};
// Shared by Label and TextField.
const std::map<std::string, TextAlignment> kTextAlignments = {
    {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
const std::map<std::string, ContentHorizontalAlignment> kContentAlignments = {
    {"center", ContentHorizontalAlignment::Center},
    {"left", ContentHorizontalAlignment::Left},
    {"right", ContentHorizontalAlignment::Right}};
const std::map<std::string, ActivityIndicatorViewStyle> kSpinnerStyles = {
    {"whiteLarge", ActivityIndicatorViewStyle::WhiteLarge},
    {"white", ActivityIndicatorViewStyle::White},
    {"gray", ActivityIndicatorViewStyle::Gray}};
const std::map<std::string, TableViewCellSelectionStyle> kSelectionStyles = {
    {"none", TableViewCellSelectionStyle::None}, {"blue", TableViewCellSelectionStyle::Blue}};
const std::map<std::string, TextBorderStyle> kBorderStyles = {{"none", TextBorderStyle::None},
                                                              {"roundedRect", TextBorderStyle::RoundedRect}};
const std::map<std::string, TableViewCellAccessoryType> kAccessoryTypes = {
    {"none", TableViewCellAccessoryType::None},
    {"disclosureIndicator", TableViewCellAccessoryType::DisclosureIndicator},
    {"checkmark", TableViewCellAccessoryType::Checkmark}};

// Keeps the order and any repeats, since a segment is known by its position. An empty array is a
// valid, empty list, which differs from the nullopt given for anything but an array.
std::optional<std::vector<std::string>> texts(const Value& value) {
    if (!value.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& v : value.asArray()) {
        // Checked for each entry, so one number among the texts refuses the list rather than
        // shifting or blanking a segment.
        if (!v.isString()) return std::nullopt;
        out.push_back(v.asString());
    }
    return out;
}

// A key taken when the object is made: only its form is checked here.
template <class T, class Read>
void registerMakingKey(const std::string& key, Read read) {
    // The setter is empty because the maker has already used the value, but the key still needs
    // registering: a maker turns a bad value into its default without a word, and only this reader
    // answers nullopt for it. Use the same reader in both places so that they agree on what is
    // valid.
    F::registerKey<T>(key, read, [](T&, const auto&) {});
}

// A dictionary of control state name -> value, each read by `read`.
template <class T>
std::optional<std::vector<std::pair<unsigned, T>>> perState(const Value& value,
                                                            std::optional<T> (*read)(const Value&)) {
    // Each name stands for a single state; combinations such as highlighted and selected together
    // have no name here.
    static const std::map<std::string, unsigned> states = {
        {"normal", ControlStateNormal},
        {"highlighted", ControlStateHighlighted},
        {"disabled", ControlStateDisabled},
        {"selected", ControlStateSelected},
    };
    if (!value.isDictionary()) return std::nullopt;
    // Pairs rather than a map, as they are only walked once by the setter. {"normal": a,
    // "disabled": b} becomes two pairs, each a state's flag and its parsed value.
    std::vector<std::pair<unsigned, T>> out;
    for (const auto& [name, v] : value.asDictionary()) {
        auto state = states.find(name);
        auto parsed = read(v);
        // Either an unknown state or an unreadable value refuses the whole dictionary, so a button
        // does not get only some of its states. An empty dictionary passes and sets nothing.
        if (state == states.end() || !parsed) return std::nullopt;
        out.emplace_back(state->second, *parsed);
    }
    return out;
}

// A Button key of values per state, set by `set(button, value, state)`.
template <class T, class Set>
void registerButtonStates(const std::string& key, std::optional<T> (*read)(const Value&), Set set) {
    // `read` is a plain function pointer, so the readers from F fit but one made by `oneOf`, which
    // captures its table, does not. Both `read` and `set` are captured by value because they are
    // called long after this function has returned.
    F::registerKey<Button>(
        key, [read](const Value& v) { return perState<T>(v, read); },
        [set](Button& b, const std::vector<std::pair<unsigned, T>>& values) {
            // Only the states named in the file are set; the others keep what the button was made
            // with.
            for (const auto& [state, value] : values) set(b, value, state);
        });
}

}  // namespace

// For each class the name comes first, then its keys. A key's reader and setter must agree on the
// type, since the value that the one yields is passed to the other. To add a property, register a
// key here; if it can only be given to the constructor, read it in the maker and add a making key
// too.
void registerPlatformInterfaceClasses() {
    F::registerClass<View>("View");
    // The reader yields the combined mask, so the setter replaces the view's whole mask rather
    // than adding flags to it.
    F::registerKey<View>("autoresizingMask", autoresizing, &View::setAutoresizingMask);
    F::registerKey<View>("hidden", F::readBool, &View::setHidden);
    F::registerKey<View>("alpha", F::readNumber, &View::setAlpha);
    F::registerKey<View>("backgroundColor", F::readColor, &View::setBackgroundColor);
    F::registerKey<View>("tag", F::readInteger, &View::setTag);
    F::registerKey<View>("userInteractionEnabled", F::readBool, &View::setUserInteractionEnabled);
    F::registerKey<View>("clipsToBounds", F::readBool, &View::setClipsToBounds);
    F::registerKey<View>("exclusiveTouch", F::readBool, &View::setExclusiveTouch);

    F::registerClass<ImageView>("ImageView");
    F::registerKey<ImageView>("image", F::readImage, &ImageView::setImage);

    F::registerClass<Label>("Label");
    F::registerKey<Label>("text", F::readString, &Label::setText);
    F::registerKey<Label>("font", F::readFont, &Label::setFont);
    F::registerKey<Label>("textColor", F::readColor, &Label::setTextColor);
    F::registerKey<Label>("textAlignment", oneOf(kTextAlignments), &Label::setTextAlignment);
    F::registerKey<Label>("numberOfLines", F::readInteger, &Label::setNumberOfLines);
    F::registerKey<Label>("shadowColor", F::readColor, &Label::setShadowColor);
    F::registerKey<Label>("shadowOffset", F::readSize, &Label::setShadowOffset);
    F::registerKey<Label>("lineBreakMode", oneOf(kLineBreakModes), &Label::setLineBreakMode);
    F::registerKey<Label>("adjustsFontSizeToFitWidth", F::readBool, &Label::setAdjustsFontSizeToFitWidth);
    F::registerKey<Label>("minimumFontSize", F::readNumber, &Label::setMinimumFontSize);

    // Keys are bound to Control, but no class is registered for it, so nothing here lets a file
    // make a bare Control.
    F::registerKey<Control>("enabled", F::readBool, &Control::setEnabled);
    F::registerKey<Control>("contentHorizontalAlignment", oneOf(kContentAlignments),
                            &Control::setContentHorizontalAlignment);

    F::registerClass("Button", [](const Value& object) {
        // The type is a constructor argument, so it is read here, before there is a button to set
        // it on. "backArrow" gives BackArrow; when the reader finds no match, the button is made
        // as Custom.
        return std::make_shared<Button>(oneOf(kButtonTypes)(object["buttonType"]).value_or(ButtonType::Custom));
    });
    // Uses the same table as the maker above, so the two cannot differ on which types exist.
    registerMakingKey<Button>("buttonType", oneOf(kButtonTypes));
    // The small functions here and below fix the order of button, value, state that
    // `registerButtonStates` calls with, whatever the setter's own form.
    registerButtonStates<std::shared_ptr<Image>>(
        "images", F::readImage, [](Button& b, const std::shared_ptr<Image>& i, unsigned s) { b.setImage(i, s); });
    registerButtonStates<std::shared_ptr<Image>>(
        "backgroundImages", F::readImage,
        [](Button& b, const std::shared_ptr<Image>& i, unsigned s) { b.setBackgroundImage(i, s); });
    registerButtonStates<std::string>("titles", F::readString,
                                      [](Button& b, const std::string& t, unsigned s) { b.setTitle(t, s); });
    registerButtonStates<Color>("titleColors", F::readColor,
                                [](Button& b, const Color& c, unsigned s) { b.setTitleColor(c, s); });
    // Goes to the title label, so one font serves all states, unlike the titles and their colours.
    F::registerKey<Button>("font", F::readFont, [](Button& b, const Font& f) { b.titleLabel().setFont(f); });
    F::registerKey<Button>("lineBreakMode", oneOf(kLineBreakModes),
                           [](Button& b, LineBreakMode m) { b.titleLabel().setLineBreakMode(m); });
    F::registerKey<Button>("imageEdgeInsets", F::readInsets, &Button::setImageEdgeInsets);

    F::registerClass<Switch>("Switch");
    F::registerKey<Switch>("on", F::readBool, [](Switch& s, bool on) { s.setOn(on); });

    // Made with its segments, since new segments clear the selection.
    F::registerClass("SegmentedControl", [](const Value& object) {
        // Without a readable list the control is made with no segments. The maker does not tell a
        // faulty list from an absent one; the making key below checks the form.
        return std::make_shared<SegmentedControl>(texts(object["segments"]).value_or(std::vector<std::string>()));
    });
    registerMakingKey<SegmentedControl>("segments", texts);
    // Set on the finished control, so it refers to the segments given to the maker. The reader
    // sees only this one value and cannot compare it with the number of segments.
    F::registerKey<SegmentedControl>("selectedSegmentIndex", F::readInteger,
                                     &SegmentedControl::setSelectedSegmentIndex);

    F::registerClass<ActivityIndicatorView>("ActivityIndicatorView");
    // An ordinary key, unlike the table's style: it is changed on the finished view through
    // `setStyle`, and no maker reads it.
    F::registerKey<ActivityIndicatorView>("style", oneOf(kSpinnerStyles), &ActivityIndicatorView::setStyle);
    F::registerKey<ActivityIndicatorView>("hidesWhenStopped", F::readBool,
                                          &ActivityIndicatorView::setHidesWhenStopped);

    F::registerClass<ScrollView>("ScrollView");
    F::registerKey<ScrollView>("contentSize", F::readSize, &ScrollView::setContentSize);
    F::registerKey<ScrollView>("pagingEnabled", F::readBool, &ScrollView::setPagingEnabled);
    F::registerKey<ScrollView>("bounces", F::readBool, &ScrollView::setBounces);
    F::registerKey<ScrollView>("scrollEnabled", F::readBool, &ScrollView::setScrollEnabled);
    F::registerKey<ScrollView>("showsHorizontalScrollIndicator", F::readBool,
                               &ScrollView::setShowsHorizontalScrollIndicator);
    F::registerKey<ScrollView>("showsVerticalScrollIndicator", F::readBool,
                               &ScrollView::setShowsVerticalScrollIndicator);

    // The style comes first, since it sets the header and footer heights: the table is made with it.
    F::registerClass("TableView", [](const Value& object) {
        // An unreadable style falls back to Plain. The table starts with an empty frame, and no
        // key registered in this function sets one.
        auto style = oneOf(kTableStyles)(object["style"]).value_or(TableViewStyle::Plain);
        return std::make_shared<TableView>(Rect(), style);
    });
    registerMakingKey<TableView>("style", oneOf(kTableStyles));
    // This and the two section heights are set after the table was made with its style, so the
    // file's numbers replace the style's. Were the style an ordinary key, setting it after them
    // could undo them.
    F::registerKey<TableView>("rowHeight", F::readNumber, &TableView::setRowHeight);
    F::registerKey<TableView>("sectionHeaderHeight", F::readNumber, &TableView::setSectionHeaderHeight);
    F::registerKey<TableView>("sectionFooterHeight", F::readNumber, &TableView::setSectionFooterHeight);

    // Its subviews go into its content view.
    F::registerClass<TableViewCell>("TableViewCell");
    F::registerKey<TableViewCell>("reuseIdentifier", F::readString, &TableViewCell::setReuseIdentifier);
    // The words accepted are "none" and "blue"; any other gives nullopt and does not fall back to
    // one of them.
    F::registerKey<TableViewCell>("selectionStyle", oneOf(kSelectionStyles), &TableViewCell::setSelectionStyle);
    F::registerKey<TableViewCell>("accessoryType", oneOf(kAccessoryTypes), &TableViewCell::setAccessoryType);

    F::registerClass<TextField>("TextField");
    // Bound to TextField's own setters. Font, colour and alignment go through the same readers as
    // Label's, so a file writes them the same way for both.
    F::registerKey<TextField>("text", F::readString, &TextField::setText);
    F::registerKey<TextField>("placeholder", F::readString, &TextField::setPlaceholder);
    F::registerKey<TextField>("font", F::readFont, &TextField::setFont);
    F::registerKey<TextField>("textColor", F::readColor, &TextField::setTextColor);
    F::registerKey<TextField>("textAlignment", oneOf(kTextAlignments), &TextField::setTextAlignment);
    F::registerKey<TextField>("borderStyle", oneOf(kBorderStyles), &TextField::setBorderStyle);

    // Its outlet "delegate" names the delegate.
    F::registerClass<TextView>("TextView");
    F::registerKey<TextView>("text", F::readString, &TextView::setText);
    F::registerKey<TextView>("font", F::readFont, &TextView::setFont);
    F::registerKey<TextView>("textColor", F::readColor, &TextView::setTextColor);
    F::registerKey<TextView>("editable", F::readBool, &TextView::setEditable);
    // Read by the same function as a button's `imageEdgeInsets`, so both are written in the same
    // form.
    F::registerKey<TextView>("contentInset", F::readInsets, &TextView::setContentInset);
}

}  // namespace platform::ui
