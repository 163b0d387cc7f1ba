/*
 * Holds the driver's table and a pointer to the table in use, which an Override redirects and
 * later restores.
 */
#include "platform/gl/GLFunctions.h"

#include "platform/gl/internal/FunctionResolver.h"

namespace platform::gl {

namespace {
Functions gSystem;
bool gResolved = false;
const Functions* gCurrent = &gSystem;
}  // namespace

const Functions& Functions::current() { return *gCurrent; }
const Functions& Functions::system() { return gSystem; }

Functions::Override::Override(const Functions& table) : table_(table), previous_(gCurrent) { gCurrent = &table_; }
Functions::Override::~Override() { gCurrent = previous_; }

std::string resolveSystemFunctions(const std::function<void*(const char*)>& lookup) {
    if (gResolved) return {};
    // Filled aside and copied over only when complete, so a failed attempt leaves the shared table
    // untouched and a later context can try again. The first name not found is returned.
    Functions found;
    std::string missing;
#define AC_GL_RESOLVE(ret, name, params, args)                                   \
    found.name = reinterpret_cast<ret(*) params>(lookup("gl" #name));            \
    if (!found.name && missing.empty()) missing = "gl" #name;
    AC_GL_FUNCTIONS(AC_GL_RESOLVE)
#undef AC_GL_RESOLVE
    if (!missing.empty()) return missing;
    gSystem = found;
    gResolved = true;
    return {};
}

}  // namespace platform::gl
