/*
 * Copies the text in one left-to-right pass and appends arguments straight to the output, so their
 * own "%" signs are never examined.
 */
#include "core/settings/TextFormat.h"

std::string TextFormat::format(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[i + 1];
        if (c == '@') {
            if (next < args.size()) out += args[next];
            ++next;
            ++i;
        } else if (c == '%') {
            out += '%';
            ++i;
        } else {
            // Only the "%" is consumed here, so "5%d" comes out unchanged.
            out += '%';
        }
    }
    return out;
}
