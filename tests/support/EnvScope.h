/*
 * Sets or unsets one variable in the constructor and puts the earlier state back in the
 * destructor, so nested scopes unwind in reverse order.
 */
#pragma once
// An environment variable for the lifetime of the object (nullopt: unset).

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class EnvScope {
public:
    EnvScope(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        // The value is copied because setenv may invalidate the pointer from getenv; previous_
        // stays empty if the variable was unset.
        if (const char* old = std::getenv(name_.c_str())) previous_ = old;
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ~EnvScope() {
        if (previous_) ::setenv(name_.c_str(), previous_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace testsupport
