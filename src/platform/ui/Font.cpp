/*
 * Maps font names to a family and weight, and measures text. Measuring uses the same Qt font and
 * line breaking as drawing, so a label sized here matches what the canvas puts in it.
 */
#include "platform/ui/Font.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
constexpr const char* kPTSans = "PT Sans";
}

Font Font::named(const std::string& name, double size) {
    if (name == "PTSans-Regular") return Font(name, kPTSans, false, size);
    if (name == "PTSans-Bold") return Font(name, kPTSans, true, size);
    // The length is tested first because size() - 5 would wrap around for shorter names.
    bool bold = name.size() >= 5 && name.compare(name.size() - 5, 5, "-Bold") == 0;
    return Font(name, "", bold, size);
}

Font Font::system(double size) { return Font("System", "", false, size); }
Font Font::boldSystem(double size) { return Font("System-Bold", "", true, size); }

Font Font::withSize(double size) const { return Font(name_, family_, bold_, size); }

std::string Font::resolvedFamily() const { return QFontInfo(qt::font(*this)).family().toStdString(); }

double Font::lineHeight() const {
    QFontMetricsF m(qt::font(*this), qt::metricsDevice());
    return m.height();
}

Size Font::sizeOfText(const std::string& text, double maxWidth, int numberOfLines, LineBreakMode mode) const {
    QFont f = qt::font(*this);
    auto lines = qt::layoutText(text, f, maxWidth, numberOfLines, mode);
    QFontMetricsF m(f, qt::metricsDevice());
    double w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    // Rounded up, so a width of 40.2 gives 41 and the text still fits on its line. Empty text
    // still has the height of one line.
    return {std::ceil(w), std::ceil(m.height() * double(lines.size()))};
}

}  // namespace platform::ui
