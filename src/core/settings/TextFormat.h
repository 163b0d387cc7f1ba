#pragma once
// Fills the "%@" placeholders of a text from the string table or the localized strings. Texts come
// from translators, so a placeholder beyond the arguments is left empty rather than read from
// somewhere, and an argument is never read as a format itself.

#include <string>
#include <vector>

class TextFormat {
public:
    // Each "%@" takes the next argument, or nothing once they are used up; "%%" is a single "%".
    // Any other "%" stays as it is; arguments left over are dropped.
    static std::string format(const std::string& text, const std::vector<std::string>& args);
};
