/*
 * Translates between JSON text and Value through yajl. Parsing is event driven: the callbacks feed
 * a Builder, which keeps a stack of open containers and moves each finished one into its parent
 * until only the root is left. Writing walks a Value recursively and emits it into a yajl
 * generator. Both directions keep their working state in locals, so separate calls share only the
 * constant callback table.
 */
#include "platform/foundation/Json.h"

#include <yajl/yajl_gen.h>
#include <yajl/yajl_parse.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/foundation/Base64.h"

namespace platform {

namespace {

// Assembles the tree from parser events. For {"a":[1]} the stack holds the dictionary with key
// "a", then the array on top; closing the array stores it under "a", and closing the dictionary,
// with the stack now empty, makes it the root. The int results go back to yajl, where 0 cancels
// the parse.
struct Builder {
    Value root;
    // Needed because a top-level null leaves root looking the same as no value at all.
    bool haveRoot = false;
    // Open containers and, for dictionaries, the key waiting for its value.
    struct Frame {
        Value container;
        std::string key;
    };
    std::vector<Frame> stack;
    bool tooDeep = false;

    int add(Value v) {
        if (stack.empty()) {
            root = std::move(v);
            haveRoot = true;
        } else if (stack.back().container.isArray()) {
            stack.back().container.append(std::move(v));
        } else {
            stack.back().container.set(stack.back().key, std::move(v));
        }
        return 1;
    }
    int open(Value container) {
        // 512 containers may be open at once. Opening the 513th cancels the parse, and the flag
        // lets parse() name the reason.
        if (stack.size() >= 512) {
            tooDeep = true;
            return 0;
        }
        stack.push_back({std::move(container), {}});
        return 1;
    }
    int close() {
        // Taken out before the pop destroys the frame; after the pop, add() sees the parent on
        // top, or an empty stack for the root.
        Value v = std::move(stack.back().container);
        stack.pop_back();
        return add(std::move(v));
    }
};

Builder* B(void* ctx) { return static_cast<Builder*>(ctx); }

int onNull(void* ctx) { return B(ctx)->add(Value()); }
int onBool(void* ctx, int b) { return B(ctx)->add(Value(b != 0)); }
// Receives the number as raw text, not null-terminated, hence the copy. "12" becomes an integer,
// "12.0" and "1e3" become reals. An integer outside the 64-bit range sets errno in strtoll and
// falls through to a real, losing precision rather than failing.
int onNumber(void* ctx, const char* s, size_t len) {
    std::string text(s, len);
    bool integral = text.find_first_of(".eE") == std::string::npos;
    if (integral) {
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0') return B(ctx)->add(Value(int64_t(v)));
    }
    return B(ctx)->add(Value(std::strtod(text.c_str(), nullptr)));
}
int onString(void* ctx, const unsigned char* s, size_t len) {
    return B(ctx)->add(Value(std::string(reinterpret_cast<const char*>(s), len)));
}
int onStartMap(void* ctx) { return B(ctx)->open(Value(Dictionary())); }
int onMapKey(void* ctx, const unsigned char* s, size_t len) {
    // Each frame has its own key, so keys inside a nested object do not overwrite the one the
    // outer object is waiting to use.
    B(ctx)->stack.back().key.assign(reinterpret_cast<const char*>(s), len);
    return 1;
}
int onEnd(void* ctx) { return B(ctx)->close(); }
int onStartArray(void* ctx) { return B(ctx)->open(Value(Array())); }

// The order is fixed by yajl's struct. The two null entries are the integer and double callbacks;
// yajl passes number text to onNumber instead. Both kinds of container end in onEnd, since the
// frame knows its type.
const yajl_callbacks kCallbacks = {
    onNull, onBool, nullptr, nullptr, onNumber, onString, onStartMap, onMapKey, onEnd, onStartArray, onEnd,
};

void gen(yajl_gen g, const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: yajl_gen_null(g); break;
        case Value::Type::Bool: yajl_gen_bool(g, v.asBool()); break;
        case Value::Type::Integer: yajl_gen_integer(g, (long long)v.asInt()); break;
        case Value::Type::Real:
            // JSON has no notation for NaN or infinity, so they are written as null.
            if (std::isfinite(v.asReal())) yajl_gen_double(g, v.asReal());
            else yajl_gen_null(g);
            break;
        case Value::Type::String: {
            const std::string& s = v.asString();
            yajl_gen_string(g, reinterpret_cast<const unsigned char*>(s.data()), s.size());
            break;
        }
        case Value::Type::Data: {
            // The text carries no mark of its origin: parse() returns data as a plain string and a
            // date as a number.
            std::string s = Base64::encode(v.asData());
            yajl_gen_string(g, reinterpret_cast<const unsigned char*>(s.data()), s.size());
            break;
        }
        case Value::Type::Date: yajl_gen_double(g, v.asDate().seconds); break;
        case Value::Type::Array:
            yajl_gen_array_open(g);
            for (const auto& item : v.asArray()) gen(g, item);
            yajl_gen_array_close(g);
            break;
        case Value::Type::Dictionary:
            yajl_gen_map_open(g);
            for (const auto& [k, item] : v.asDictionary()) {
                yajl_gen_string(g, reinterpret_cast<const unsigned char*>(k.data()), k.size());
                gen(g, item);
            }
            yajl_gen_map_close(g);
            break;
    }
}

}  // namespace

std::optional<Value> Json::parse(const std::string& text, std::string* error) {
    Builder b;
    yajl_handle h = yajl_alloc(&kCallbacks, nullptr, &b);
    yajl_config(h, yajl_allow_comments, 0);
    yajl_status st = yajl_parse(h, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Ends the input: a bare number such as 42 is only known to be complete here, and unclosed
    // containers are reported as errors.
    if (st == yajl_status_ok) st = yajl_complete_parse(h);
    std::optional<Value> result;
    if (st == yajl_status_ok && b.haveRoot && b.stack.empty()) {
        result = std::move(b.root);
    } else if (error) {
        // Tested first because for a cancelled parse yajl's own message would not mention the
        // depth.
        if (b.tooDeep) {
            *error = "JSON nested too deeply";
        } else if (st != yajl_status_ok) {
            unsigned char* msg = yajl_get_error(h, 0, nullptr, 0);
            *error = msg ? reinterpret_cast<char*>(msg) : "malformed JSON";
            // The message was allocated by yajl and goes back to it, after the copy above and
            // while the handle still exists.
            yajl_free_error(h, msg);
            while (!error->empty() && (error->back() == '\n' || error->back() == ' ')) error->pop_back();
        } else {
            *error = "empty JSON text";
        }
    }
    yajl_free(h);
    return result;
}

std::string Json::write(const Value& value, bool pretty) {
    yajl_gen g = yajl_gen_alloc(nullptr);
    if (pretty) yajl_gen_config(g, yajl_gen_beautify, 1);
    // Without this check, bytes that are not valid UTF-8 are written as they are instead of being
    // refused.
    yajl_gen_config(g, yajl_gen_validate_utf8, 0);
    gen(g, value);
    const unsigned char* buf = nullptr;
    size_t len = 0;
    yajl_gen_get_buf(g, &buf, &len);
    // The buffer belongs to the generator, so it is copied before the generator is freed.
    std::string out(reinterpret_cast<const char*>(buf), len);
    yajl_gen_free(g);
    return out;
}

}  // namespace platform
