#pragma once
// An exception with a name and a reason, as the start-up raises when the bundle is broken.

#include <stdexcept>
#include <string>

class NamedException : public std::runtime_error {
public:
    NamedException(std::string name, std::string reason);
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};
