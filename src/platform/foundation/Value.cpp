/*
 * Implements a variant that holds null, a scalar, a string, a date or a container, with containers
 * kept behind shared pointers. Copies share a container, and set, erase and append reach it
 * through mutableArray or mutableDictionary, which clone it first if it is shared. The as methods
 * read the stored type, with some conversion among numbers and bools, and otherwise give a
 * fallback or an empty object. boolValue, intValue, realValue and stringValue convert more widely,
 * strings included.
 */
#include "platform/foundation/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace platform {

namespace {
// Lookups return references, so a miss needs an object that outlives the call.
const Value& nullValue() {
    static const Value v;
    return v;
}
const std::string& emptyString() {
    static const std::string s;
    return s;
}
}  // namespace

const char* Value::typeName() const {
    switch (type()) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Integer: return "integer";
        case Type::Real: return "real";
        case Type::String: return "string";
        case Type::Data: return "data";
        case Type::Date: return "date";
        case Type::Array: return "array";
        case Type::Dictionary: return "dictionary";
    }
    return "?";
}

// An integer 1 gives the fallback here, whereas boolValue turns it into true.
bool Value::asBool(bool fallback) const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int64_t Value::asInt(int64_t fallback) const {
    if (auto i = std::get_if<int64_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) {
        // Converting a real outside the integer range is undefined.
        if (*d >= -0x1p63 && *d < 0x1p63) return int64_t(*d);
        return fallback;
    }
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return fallback;
}

double Value::asReal(double fallback) const {
    if (auto d = std::get_if<double>(&v_)) return *d;
    if (auto i = std::get_if<int64_t>(&v_)) return double(*i);
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return fallback;
}

// The reference points into this Value, or at a shared empty string for another type, and must not
// be used once the Value changes.
const std::string& Value::asString() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    return emptyString();
}

// Returns a copy, because a reference to a temporary fallback would dangle.
std::string Value::asString(const std::string& fallback) const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    return fallback;
}

const platform::Data& Value::asData() const {
    static const platform::Data empty;
    if (auto d = std::get_if<std::shared_ptr<platform::Data>>(&v_)) return **d;
    return empty;
}

platform::Date Value::asDate(platform::Date fallback) const {
    if (auto d = std::get_if<platform::Date>(&v_)) return *d;
    return fallback;
}

const platform::Array& Value::asArray() const {
    static const platform::Array empty;
    if (auto a = std::get_if<std::shared_ptr<platform::Array>>(&v_)) return **a;
    return empty;
}

const platform::Dictionary& Value::asDictionary() const {
    static const platform::Dictionary empty;
    if (auto d = std::get_if<std::shared_ptr<platform::Dictionary>>(&v_)) return **d;
    return empty;
}

bool Value::boolValue(bool fallback) const {
    switch (type()) {
        case Type::Bool: return asBool();
        case Type::Integer: return asInt() != 0;
        case Type::Real: return asReal() != 0;
        case Type::String: {
            // As the phone's string boolValue: leading whitespace, then Y/y/T/t or a non-zero digit.
            const std::string& s = asString();
            // A string does not use the fallback. "-007" skips the sign and the zeros and finds 7,
            // so it is true; "0.5" stops at the point and is false.
            size_t i = s.find_first_not_of(" \t\n\r");
            if (i == std::string::npos) return false;
            char c = s[i];
            if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
            if (c == '+' || c == '-') ++i;
            while (i < s.size() && s[i] == '0') ++i;
            return i < s.size() && s[i] >= '1' && s[i] <= '9';
        }
        default: return fallback;
    }
}

int64_t Value::intValue(int64_t fallback) const {
    if (isNumber() || isBool()) return asInt(fallback);
    if (isString()) {
        const char* s = asString().c_str();
        char* end = nullptr;
        long long v = std::strtoll(s, &end, 10);
        // Text after the number is ignored, so "12abc" gives 12. With no number at the start the
        // result is 0, not the fallback, and strtoll clamps a number that is out of range.
        return end == s ? 0 : int64_t(v);
    }
    return fallback;
}

double Value::realValue(double fallback) const {
    if (isNumber() || isBool()) return asReal(fallback);
    // Text without a leading number gives 0 here as well.
    if (isString()) return std::strtod(asString().c_str(), nullptr);
    return fallback;
}

std::string Value::stringValue(const std::string& fallback) const {
    switch (type()) {
        case Type::String: return asString();
        case Type::Integer: return std::to_string(asInt());
        case Type::Real: {
            // The shortest text that reads back as the same number, as the phone's numbers give.
            char buf[64];
            // to_chars writes no terminator, so its end pointer marks the length. A real 5.0 comes
            // out as "5", the same text as the integer.
            auto end = std::to_chars(buf, buf + sizeof buf, asReal()).ptr;
            return std::string(buf, end);
        }
        case Type::Bool: return asBool() ? "1" : "0";
        default: return fallback;
    }
}

// Reading does not insert a missing key. A miss and a stored null look the same here; contains
// tells them apart.
const Value& Value::operator[](const std::string& key) const {
    if (auto d = std::get_if<std::shared_ptr<platform::Dictionary>>(&v_)) {
        auto it = (*d)->find(key);
        if (it != (*d)->end()) return it->second;
    }
    return nullValue();
}

const Value& Value::at(size_t index) const {
    if (auto a = std::get_if<std::shared_ptr<platform::Array>>(&v_)) {
        if (index < (*a)->size()) return (**a)[index];
    }
    return nullValue();
}

bool Value::contains(const std::string& key) const {
    if (auto d = std::get_if<std::shared_ptr<platform::Dictionary>>(&v_)) return (*d)->count(key) != 0;
    return false;
}

// Strings are not counted: a string gives 0 whatever its length.
size_t Value::size() const {
    if (auto a = std::get_if<std::shared_ptr<platform::Array>>(&v_)) return (*a)->size();
    if (auto d = std::get_if<std::shared_ptr<platform::Dictionary>>(&v_)) return (*d)->size();
    if (auto d = std::get_if<std::shared_ptr<platform::Data>>(&v_)) return (*d)->size();
    return 0;
}

// Containers are shared between copies until one of them is changed.
void Value::detach() {
    if (auto a = std::get_if<std::shared_ptr<platform::Array>>(&v_)) {
        // After b = a both hold one array with a count of 2, and a change to b clones it first.
        // The clone is shallow: nested containers stay shared until they are changed in turn.
        if (a->use_count() > 1) *a = std::make_shared<platform::Array>(**a);
    } else if (auto d = std::get_if<std::shared_ptr<platform::Dictionary>>(&v_)) {
        if (d->use_count() > 1) *d = std::make_shared<platform::Dictionary>(**d);
    } else if (auto b = std::get_if<std::shared_ptr<platform::Data>>(&v_)) {
        if (b->use_count() > 1) *b = std::make_shared<platform::Data>(**b);
    }
}

platform::Array& Value::mutableArray() {
    // A value of any other type is discarded here and replaced by an empty array.
    if (!isArray()) v_ = std::make_shared<platform::Array>();
    detach();
    // Writes through this reference do not detach again. After copying the Value, fetch a new
    // reference, or the copy would change too.
    return *std::get<std::shared_ptr<platform::Array>>(v_);
}

platform::Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) v_ = std::make_shared<platform::Dictionary>();
    detach();
    return *std::get<std::shared_ptr<platform::Dictionary>>(v_);
}

// Taking the value by copy lets a dictionary be stored inside itself: the copy keeps the old
// dictionary, detach clones it for this Value, and no cycle forms.
Value& Value::set(const std::string& key, Value value) {
    auto& d = mutableDictionary();
    Value& slot = d[key];
    slot = std::move(value);
    return slot;
}

void Value::erase(const std::string& key) {
    // Without this test, mutableDictionary would turn a Value of another type into an empty
    // dictionary.
    if (!isDictionary()) return;
    mutableDictionary().erase(key);
}

Value& Value::append(Value value) {
    auto& a = mutableArray();
    a.push_back(std::move(value));
    // A later append may move the elements, so the reference is for immediate use.
    return a.back();
}

bool Value::operator==(const Value& other) const {
    // Types must match exactly, so integer 1 and real 1.0 are unequal. Past this test the
    // accessors below find the type they ask for, and their fallbacks play no part.
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Null: return true;
        case Type::Bool: return asBool() == other.asBool();
        case Type::Integer: return asInt() == other.asInt();
        case Type::Real: return asReal() == other.asReal();
        case Type::String: return asString() == other.asString();
        case Type::Data: return asData() == other.asData();
        case Type::Date: return asDate() == other.asDate();
        case Type::Array: return asArray() == other.asArray();
        case Type::Dictionary: return asDictionary() == other.asDictionary();
    }
    return false;
}

// Builds readable text recursively, such as {k = (1, "x")}. Strings are not escaped, so the text
// cannot be reliably parsed back.
std::string Value::describe() const {
    switch (type()) {
        case Type::Null: return "null";
        case Type::Bool: return asBool() ? "true" : "false";
        case Type::Integer: return std::to_string(asInt());
        case Type::Real: return stringValue();
        case Type::String: return "\"" + asString() + "\"";
        case Type::Data: return "<" + std::to_string(asData().size()) + " bytes>";
        case Type::Date: return "@" + std::to_string(asDate().seconds);
        case Type::Array: {
            std::string out = "(";
            bool first = true;
            for (const auto& v : asArray()) {
                if (!first) out += ", ";
                first = false;
                out += v.describe();
            }
            return out + ")";
        }
        case Type::Dictionary: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : asDictionary()) {
                if (!first) out += "; ";
                first = false;
                out += k + " = " + v.describe();
            }
            return out + "}";
        }
    }
    return "?";
}

}  // namespace platform
