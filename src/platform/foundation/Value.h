#pragma once
// A property-list value: null, bool, integer, real, string, data, date, array or dictionary.
// Access is type-checked and never throws: asking a value for the wrong type gives the fallback.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using Data = std::vector<uint8_t>;

// Seconds since 1970-01-01 UTC.
struct Date {
    double seconds = 0;
    bool operator==(const Date&) const = default;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t(i)) {}
    Value(long i) : v_(int64_t(i)) {}
    Value(long long i) : v_(int64_t(i)) {}
    Value(unsigned i) : v_(int64_t(i)) {}
    Value(unsigned long i) : v_(int64_t(i)) {}
    Value(unsigned long long i) : v_(int64_t(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(double(d)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(platform::Data d) : v_(std::make_shared<platform::Data>(std::move(d))) {}
    Value(platform::Date d) : v_(d) {}
    Value(platform::Array a) : v_(std::make_shared<platform::Array>(std::move(a))) {}
    Value(platform::Dictionary d) : v_(std::make_shared<platform::Dictionary>(std::move(d))) {}

    static Value array(std::initializer_list<Value> items = {}) { return Value(platform::Array(items)); }
    static Value dictionary(std::initializer_list<std::pair<const std::string, Value>> items = {}) {
        return Value(platform::Dictionary(items));
    }

    Type type() const { return Type(v_.index()); }
    const char* typeName() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Strict accessors: the fallback unless the value has exactly that type
    // (numbers convert between integer and real, bools count as 0/1 for numbers).
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    const std::string& asString() const;  // empty unless a string
    std::string asString(const std::string& fallback) const;
    const platform::Data& asData() const;
    platform::Date asDate(platform::Date fallback = {}) const;
    const platform::Array& asArray() const;            // empty unless an array
    const platform::Dictionary& asDictionary() const;  // empty unless a dictionary

    // Loose reads as the phone's property-list classes allow (a number or a string "1"/"YES" as a bool, ...).
    bool boolValue(bool fallback = false) const;
    int64_t intValue(int64_t fallback = 0) const;
    double realValue(double fallback = 0) const;
    std::string stringValue(const std::string& fallback = "") const;

    // Container access. Missing keys and wrong types give a shared null value.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    const Value& at(size_t index) const;
    bool contains(const std::string& key) const;
    size_t size() const;  // elements of an array or dictionary, bytes of data, 0 otherwise
    bool empty() const { return size() == 0; }

    // Mutation. set() turns a non-dictionary into a dictionary; append() a non-array into an array.
    Value& set(const std::string& key, Value value);
    void erase(const std::string& key);
    Value& append(Value value);
    platform::Array& mutableArray();
    platform::Dictionary& mutableDictionary();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Compact human-readable form for logs and test failures.
    std::string describe() const;

private:
    void detach();
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string,
                                 std::shared_ptr<platform::Data>, platform::Date,
                                 std::shared_ptr<platform::Array>, std::shared_ptr<platform::Dictionary>>;
    Storage v_;
};

}  // namespace platform
