#pragma once
// A font by name and size in points. "PTSans-Regular" and "PTSans-Bold" are the installed PT Sans;
// any other name falls back to the system font (bold when the name ends in "-Bold").

#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// What happens to text that does not fit: wrapped at words (the lines that do not fit are left out),
// or cut at its head or its tail with an ellipsis (in the last line).
enum class LineBreakMode { WordWrap, TruncateHead, TruncateTail };

class Font {
public:
    Font() : Font(system(17)) {}
    static Font named(const std::string& name, double size);
    static Font system(double size);
    static Font boldSystem(double size);

    const std::string& name() const { return name_; }
    double size() const { return size_; }
    bool isBold() const { return bold_; }
    Font withSize(double size) const;

    // The family that actually renders the font on this system ("PT Sans").
    std::string resolvedFamily() const;
    double lineHeight() const;
    // The size of the text laid out within maxWidth (0: no limit) on at most numberOfLines lines
    // (0: no limit).
    Size sizeOfText(const std::string& text, double maxWidth = 0, int numberOfLines = 1,
                    LineBreakMode mode = LineBreakMode::TruncateTail) const;

    // The font family to ask the font system for; empty for the system font.
    const std::string& family() const { return family_; }

    bool operator==(const Font&) const = default;

private:
    Font(std::string name, std::string family, bool bold, double size)
        : name_(std::move(name)), family_(std::move(family)), bold_(bold), size_(size) {}
    std::string name_;
    std::string family_;
    bool bold_ = false;
    double size_ = 17;
};

}  // namespace platform::ui
