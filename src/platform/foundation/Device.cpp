/*
 * Describes the simulated device and the host it runs on. Idiom and scale live in one shared
 * object, set first from the environment and then overwritten by the command line or configure().
 * They are not locked, so they should be set before other threads read them. System details come
 * from uname, with fixed fallbacks.
 */
#include "platform/foundation/Device.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/foundation/UserDefaults.h"

namespace platform {

namespace {
constexpr const char* kIdentifierKey = "DeviceUniqueIdentifier";

// An unknown name returns false and leaves both outputs untouched, so callers can ignore the
// result and keep the earlier setting.
bool parseDevice(const std::string& name, Device::Idiom& idiom, double& scale) {
    if (name == "tablet" || name == "ipad") {
        idiom = Device::Idiom::Pad;
        scale = 1;
    } else if (name == "tablet2x") {
        idiom = Device::Idiom::Pad;
        scale = 2;
    } else if (name == "phone") {
        idiom = Device::Idiom::Phone;
        scale = 1;
    } else if (name == "phone2x") {
        idiom = Device::Idiom::Phone;
        scale = 2;
    } else {
        return false;
    }
    return true;
}
}  // namespace

Device& Device::current() {
    static Device* d = [] {
        auto* dev = new Device();
        // Runs once, on the first call; later changes of the variable have no effect.
        if (const char* env = std::getenv("ALPHABET_CARDS_DEVICE")) parseDevice(env, dev->idiom_, dev->scale_);
        return dev;
    }();
    return *d;
}

void Device::configureFromArguments(int argc, char** argv) {
    Device& d = current();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // The value is not skipped: the next round sees "phone" as an argument of its own and
        // passes over it. With several options, the last recognised one wins.
        if (arg == "--device" && i + 1 < argc) value = argv[i + 1];
        else if (arg.rfind("--device=", 0) == 0) value = arg.substr(9);
        else continue;
        parseDevice(value, d.idiom_, d.scale_);
    }
}

void Device::configure(Idiom idiom, double scale) {
    Device& d = current();
    d.idiom_ = idiom;
    d.scale_ = scale;
}

std::string Device::uniqueIdentifier() const {
    static std::mutex m;
    // Keeps two threads on a first run from creating and storing different identifiers.
    std::lock_guard<std::mutex> lock(m);
    auto& defaults = UserDefaults::standard();
    std::string id = defaults.stringForKey(kIdentifierKey);
    // Anything but 40 characters, such as the empty string of a first run, is replaced by a new
    // identifier.
    if (id.size() == 40) return id;
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 40; ++i) id += hex[rd() % 16];
    defaults.setString(kIdentifierKey, id);
    defaults.synchronize();
    return id;
}

std::string Device::machineModel() const {
    struct utsname u;
    return uname(&u) == 0 ? u.machine : "unknown";
}

std::string Device::systemName() const {
    struct utsname u;
    return uname(&u) == 0 ? u.sysname : "Linux";
}

std::string Device::systemVersion() const {
    struct utsname u;
    if (uname(&u) != 0) return "0";
    // The release up to the first character that is not part of a dotted version ("6.1.0-13-amd64" -> "6.1.0").
    std::string r = u.release;
    size_t end = r.find_first_not_of("0123456789.");
    // npos means the whole release consists of digits and dots and is kept entire.
    return end == std::string::npos ? r : r.substr(0, end);
}

}  // namespace platform
