/*
 * Converts between Value trees and libplist node trees, for both the XML and the binary format.
 * Reading goes from bytes to a library tree and then, through the recursive fromPlist, to a Value;
 * writing goes the other way through toPlist. The library tree lives only inside parse or
 * serialize, where a guard frees it on return. The file functions add disk access and error text
 * around those two.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "platform/foundation/FileUtil.h"

namespace platform {

namespace {

// Property-list dates count from 2001-01-01; ours from 1970-01-01.
constexpr double kMacEpoch = 978307200.0;

// plist_t is a plain void pointer, so the smart pointer needs this deleter to call plist_free,
// which releases the root with its children.
struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Value fromPlist(plist_t node, int depth) {
    // The limit bounds the recursion on deeply nested input: the root is depth 0, and a node at
    // depth 513 becomes null with everything below it.
    if (!node || depth > 512) return Value();
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return Value(int64_t(u));
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            // A UID becomes an ordinary integer, so writing the Value back gives an integer node.
            return Value(int64_t(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* s = nullptr;
            if (plist_get_node_type(node) == PLIST_KEY) plist_get_key_val(node, &s);
            else plist_get_string_val(node, &s);
            std::string out = s ? s : "";
            // The library hands out an allocated copy of the text, which the caller has to free.
            std::free(s);
            return Value(std::move(out));
        }
        case PLIST_DATA: {
            char* d = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &d, &len);
            Data out(d, d + len);
            std::free(d);
            return Value(std::move(out));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(Date{double(sec) + double(usec) / 1e6 + kMacEpoch});
        }
        case PLIST_ARRAY: {
            Array out;
            uint32_t n = plist_array_get_size(node);
            out.reserve(n);
            for (uint32_t i = 0; i < n; ++i) out.push_back(fromPlist(plist_array_get_item(node, i), depth + 1));
            return Value(std::move(out));
        }
        case PLIST_DICT: {
            Dictionary out;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                // A null value marks the end of the iteration. Keys come as allocated copies and
                // are freed after use.
                plist_dict_next_item(node, it, &key, &val);
                if (!val) {
                    std::free(key);
                    break;
                }
                out[key ? key : ""] = fromPlist(val, depth + 1);
                std::free(key);
            }
            std::free(it);
            return Value(std::move(out));
        }
        default: return Value();
    }
}

// Null has no property-list form; it is left out of containers and written as an empty string at the top.
plist_t toPlist(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return plist_new_bool(v.asBool());
        case Value::Type::Integer: return plist_new_uint(uint64_t(v.asInt()));
        case Value::Type::Real: return plist_new_real(v.asReal());
        case Value::Type::String: return plist_new_string(v.asString().c_str());
        case Value::Type::Data: {
            const Data& d = v.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Date: {
            double mac = v.asDate().seconds - kMacEpoch;
            // Truncates toward zero, then borrows a second if the fraction is negative, so that
            // the microseconds stay non-negative. For -1.25, whole is -1 and usec is -250000; they
            // become -2 and 750000, which add up to the same time.
            double whole = mac >= 0 ? double(int64_t(mac)) : -double(int64_t(-mac));
            int32_t usec = int32_t((mac - whole) * 1e6);
            if (usec < 0) {
                usec += 1000000;
                whole -= 1;
            }
            return plist_new_date(int32_t(whole), usec);
        }
        case Value::Type::Array: {
            plist_t a = plist_new_array();
            // Appending passes ownership of the child to the array. Null items are skipped, so [1,
            // null, 2] is written as [1, 2] and later items move down.
            for (const auto& item : v.asArray())
                if (plist_t p = toPlist(item)) plist_array_append_item(a, p);
            return a;
        }
        case Value::Type::Dictionary: {
            plist_t d = plist_new_dict();
            for (const auto& [k, item] : v.asDictionary())
                if (plist_t p = toPlist(item)) plist_dict_set_item(d, k.c_str(), p);
            return d;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> PropertyList::parse(const std::string& bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        if (error) *error = bytes.empty() ? "empty property list" : "property list too large";
        return std::nullopt;
    }
    plist_t root = nullptr;
    // Input under eight bytes goes to the text branch even if it starts with these letters.
    bool binary = bytes.size() >= 8 && bytes.compare(0, 6, "bplist") == 0;
    if (binary) {
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    } else {
        // The XML reader wants a document; skip anything that is not one.
        if (bytes.find('<') == std::string::npos) {
            if (error) *error = "not a property list";
            return std::nullopt;
        }
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    }
    PlistPtr guard(root);
    // The library's return code is not consulted: a root that is still null is the sign of
    // failure.
    if (!root) {
        if (error) *error = binary ? "malformed binary property list" : "malformed XML property list";
        return std::nullopt;
    }
    return fromPlist(root, 0);
}

std::optional<Value> PropertyList::readFile(const std::string& path, std::string* error) {
    auto bytes = FileUtil::readFile(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    // The message goes to a local string first so that the path can be put in front of it.
    std::string err;
    auto v = parse(*bytes, &err);
    if (!v && error) *error = path + ": " + err;
    return v;
}

std::string PropertyList::serialize(const Value& value, Format format) {
    plist_t root = toPlist(value);
    // The empty string reads back as a string, so a null at the top does not survive a round trip.
    if (!root) root = plist_new_string("");
    PlistPtr guard(root);
    char* out = nullptr;
    uint32_t len = 0;
    if (format == Format::Binary) plist_to_bin(root, &out, &len);
    else plist_to_xml(root, &out, &len);
    // The length is passed explicitly because binary output can contain zero bytes; a null buffer
    // gives an empty string.
    std::string s(out ? out : "", out ? len : 0);
    if (format == Format::Binary) plist_to_bin_free(out);
    else plist_to_xml_free(out);
    return s;
}

bool PropertyList::writeFile(const std::string& path, const Value& value, Format format, std::string* error) {
    return FileUtil::writeFileAtomically(path, serialize(value, format), error);
}

}  // namespace platform
