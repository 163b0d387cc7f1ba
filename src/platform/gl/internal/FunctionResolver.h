#pragma once
// Inside the platform only: fills the driver's function table from a context's look-up.

#include <functional>
#include <string>

namespace platform::gl {

// Answers the name of the first function the look-up did not find, or an empty text when all were found.
// Only the first successful call fills the table; the driver's functions do not change between contexts.
std::string resolveSystemFunctions(const std::function<void*(const char* name)>& lookup);

}  // namespace platform::gl
