/*
 * Holds a text, a caret and an input method's marked text, and lays them out with one QTextLayout
 * per paragraph. Edits change text_ and caret_ and call invalidate; the next call that needs
 * geometry rebuilds the layout through paragraphs(). The layout covers the shown text, with the
 * marked text spliced in at the caret, so positions read from it go through toText before they
 * become caret positions. Pointers and lines taken from the layout are good only until the next
 * invalidate.
 */
#include "platform/ui/internal/TextEditor.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
constexpr double kCaretWidth = 2;
// Unwrapped lines still need a width for the layout; this one is far wider than ordinary text.
constexpr double kNoWrapWidth = 1e6;
}  // namespace

TextEditor::TextEditor(bool multiline) : multiline_(multiline) {}
TextEditor::~TextEditor() = default;

void TextEditor::setText(const std::string& text) {
    text_ = clean(qt::string(text));
    caret_ = int(text_.size());
    marked_.clear();
    markedCursor_ = 0;
    goalX_ = -1;
    invalidate();
}

void TextEditor::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    invalidate();
}

void TextEditor::setWrapWidth(double width) {
    if (width == wrapWidth_) return;
    wrapWidth_ = width;
    invalidate();
}

double TextEditor::lineHeight() const { return font_.lineHeight(); }

// Line breaks (of any platform) are kept in a text view and become spaces in a field, as do tabs;
// other control characters are dropped.
QString TextEditor::clean(const QString& text) const {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // The line feed that follows stands for the pair, so "a\r\nb" becomes "a\nb"; a lone
            // carriage return becomes a line feed.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
            c = QLatin1Char('\n');
        }
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = QLatin1Char('\n');
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            out += multiline_ ? c : QLatin1Char(' ');
            continue;
        }
        // Surrogates are in another category, so characters made of two units, such as emoji, pass
        // through whole.
        if (c.category() == QChar::Other_Control) continue;
        out += c;
    }
    return out;
}

bool TextEditor::insert(const QString& text) {
    const QString add = clean(text);
    const bool hadMarked = !marked_.isEmpty();
    marked_.clear();
    markedCursor_ = 0;
    goalX_ = -1;
    if (add.isEmpty()) {
        // The marked text is gone although the text is unchanged, so the layout is stale even when
        // the answer is false.
        if (hadMarked) invalidate();
        return false;
    }
    text_.insert(caret_, add);
    caret_ += int(add.size());
    invalidate();
    return true;
}

// Steps over one whole character from `from`: with "e" and a combining accent before the caret at
// 2, a step back gives 0, not 1. At either end the finder answers -1, which becomes 0 or the
// text's size.
int TextEditor::boundary(int from, int step) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
    finder.setPosition(from);
    const qsizetype to = step < 0 ? finder.toPreviousBoundary() : finder.toNextBoundary();
    if (to < 0) return step < 0 ? 0 : int(text_.size());
    return int(to);
}

bool TextEditor::deleteBackward() {
    goalX_ = -1;
    if (caret_ == 0) return false;
    const int from = boundary(caret_, -1);
    text_.remove(from, caret_ - from);
    caret_ = from;
    invalidate();
    return true;
}

bool TextEditor::deleteForward() {
    goalX_ = -1;
    if (caret_ >= int(text_.size())) return false;
    const int to = boundary(caret_, 1);
    text_.remove(caret_, to - caret_);
    invalidate();
    return true;
}

bool TextEditor::remove(int from, int length) {
    const int size = int(text_.size());
    // With "hello" and the caret at 5, from -2 and length 2 give start 3 and end 5: "lo" goes and
    // the caret lands at 3. Ranges reaching outside the text are cut to it, and a negative length
    // removes nothing.
    const int start = std::clamp(caret_ + from, 0, size);
    const int end = std::clamp(start + std::max(0, length), start, size);
    if (end == start) return false;
    text_.remove(start, end - start);
    caret_ = start;
    goalX_ = -1;
    invalidate();
    return true;
}

void TextEditor::setMarkedText(const QString& text, int cursor) {
    QString shown = clean(text);
    // Without line breaks the marked text stays within one paragraph, which the single underline
    // range in paragraphs() relies on.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (shown == marked_ && cursor == markedCursor_) return;
    marked_ = shown;
    markedCursor_ = std::clamp(cursor, 0, int(marked_.size()));
    invalidate();
}

void TextEditor::invalidate() {
    laidOut_ = false;
    paragraphs_.clear();
}

// Builds the layout on first use after an invalidate and returns the cached one otherwise. The
// loop runs at least once, so even an empty text has one paragraph with one line, and callers may
// use front() freely.
const std::vector<TextEditor::Paragraph>& TextEditor::paragraphs() const {
    if (laidOut_) return paragraphs_;
    paragraphs_.clear();
    const QString shown = text_.left(caret_) + marked_ + text_.mid(caret_);
    const QFont font = qt::font(font_);
    const double height = lineHeight();
    const bool wraps = multiline_ && wrapWidth_ > 0;
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // A field's caret follows the spaces typed at its end; a text view's wrapped lines hang theirs.
    if (!multiline_) option.setFlags(QTextOption::IncludeTrailingSpaces);
    double y = 0;
    qsizetype start = 0;
    for (;;) {
        // "ab\ncd" gives paragraphs starting at 0 and 3; a text ending in a line break gets an
        // empty last paragraph, where the caret can stand. A field is one paragraph.
        const qsizetype end = multiline_ ? shown.indexOf(QLatin1Char('\n'), start) : -1;
        Paragraph para;
        para.start = int(start);
        para.y = y;
        para.layout = std::make_unique<QTextLayout>(shown.mid(start, end < 0 ? -1 : end - start), font,
                                                    const_cast<QPaintDevice*>(qt::metricsDevice()));
        para.layout->setTextOption(option);
        // Both ends are included, since the caret may stand just before the line break; the next
        // paragraph starts one past it, so just one paragraph matches.
        if (!marked_.isEmpty() && caret_ >= start && (end < 0 || caret_ <= end)) {
            QTextLayout::FormatRange range;
            range.start = int(caret_ - start);
            range.length = int(marked_.size());
            range.format.setFontUnderline(true);
            para.layout->setFormats({range});
        }
        para.layout->beginLayout();
        for (;;) {
            QTextLine line = para.layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(wraps ? wrapWidth_ : kNoWrapWidth);
            // Line positions are relative to the paragraph, while y runs on through the whole
            // text.
            line.setPosition(QPointF(0, y - para.y));
            y += height;
        }
        para.layout->endLayout();
        paragraphs_.push_back(std::move(para));
        if (end < 0) break;
        start = end + 1;
    }
    laidOut_ = true;
    return paragraphs_;
}

// With text "abcd", caret 2 and marked "xy", the shown text is "abxycd": shown 1 stays 1, 3 lies
// inside the marked text and gives the caret, 2, and 5 becomes 3.
int TextEditor::toText(int shown) const {
    if (shown <= caret_) return shown;
    if (shown < caret_ + int(marked_.size())) return caret_;
    return shown - int(marked_.size());
}

std::pair<const TextEditor::Paragraph*, QTextLine> TextEditor::lineAt(int shown) const {
    const auto& paras = paragraphs();
    const Paragraph* para = &paras.front();
    for (const auto& p : paras)
        if (p.start <= shown) para = &p;
    QTextLine line = para->layout->lineForTextPosition(shown - para->start);
    // Falls back to the paragraph's last line when the layout finds none for the position.
    if (!line.isValid()) line = para->layout->lineAt(para->layout->lineCount() - 1);
    return {para, line};
}

bool TextEditor::move(Move move) {
    const int before = caret_;
    // With the marked text dropped first, shown positions equal text positions, so the cases below
    // can use caret_ for both.
    if (!marked_.isEmpty()) setMarkedText({}, 0);
    const int size = int(text_.size());
    const bool vertical = move == Move::Up || move == Move::Down;
    if (!vertical) goalX_ = -1;
    switch (move) {
        case Move::Left: caret_ = boundary(caret_, -1); break;
        case Move::Right: caret_ = boundary(caret_, 1); break;
        case Move::Start: caret_ = 0; break;
        case Move::End: caret_ = size; break;
        case Move::LineStart: {
            auto [para, line] = lineAt(caret_);
            caret_ = para->start + line.textStart();
            break;
        }
        case Move::LineEnd: {
            auto [para, line] = lineAt(caret_);
            int end = line.textStart() + line.textLength();
            // A wrapped line ends before the space it broke at; past it is the next line's start.
            const bool lastLine = line.lineNumber() == para->layout->lineCount() - 1;
            // If "hello world" wraps after the space, the first line has 6 units; the caret goes
            // to 5, as 6 would show at the start of "world".
            if (!lastLine && end > line.textStart() && para->layout->text().at(end - 1).isSpace()) --end;
            caret_ = para->start + end;
            break;
        }
        case Move::Up:
        case Move::Down: {
            const auto& paras = paragraphs();
            auto [para, line] = lineAt(caret_);
            // Taken only on the first of several vertical moves, so passing through a short line
            // does not lose the column.
            if (goalX_ < 0) goalX_ = line.cursorToX(caret_ - para->start);
            const size_t index = size_t(para - paras.data());
            const Paragraph* target = para;
            int number = line.lineNumber() + (move == Move::Up ? -1 : 1);
            // Leaving a paragraph upward enters the last line of the one before; leaving it
            // downward enters the first line of the next.
            if (number < 0) {
                target = index > 0 ? &paras[index - 1] : nullptr;
                if (target) number = target->layout->lineCount() - 1;
            } else if (number >= para->layout->lineCount()) {
                target = index + 1 < paras.size() ? &paras[index + 1] : nullptr;
                number = 0;
            }
            if (!target) {
                // Up from the first line goes to the start of the text, and Down from the last
                // line to its end.
                caret_ = move == Move::Up ? 0 : size;
                break;
            }
            caret_ = target->start + target->layout->lineAt(number).xToCursor(goalX_);
            break;
        }
    }
    if (caret_ != before) invalidate();
    return caret_ != before;
}

bool TextEditor::placeCaret(const Point& point) {
    const int before = caret_;
    const bool hadMarked = !marked_.isEmpty();
    const auto& paras = paragraphs();
    // The last line whose top is above the point: the first line for a point above the text.
    const Paragraph* para = &paras.front();
    int number = 0;
    for (const auto& p : paras)
        for (int i = 0; i < p.layout->lineCount(); ++i)
            if (p.y + p.layout->lineAt(i).y() <= point.y) {
                para = &p;
                number = i;
            }
    const int shown = para->start + para->layout->lineAt(number).xToCursor(point.x);
    // Must come before the marked text is cleared below: toText needs its length, and clearing it
    // discards the layout that `para` points into.
    const int to = toText(shown);
    goalX_ = -1;
    if (hadMarked) setMarkedText({}, 0);
    caret_ = to;
    if (caret_ != before || hadMarked) invalidate();
    return caret_ != before;
}

Rect TextEditor::caretRect() const {
    // While an input method composes, this is its cursor inside the marked text, not the place
    // where the text will go in.
    const int shown = shownCaret();
    auto [para, line] = lineAt(shown);
    const double x = line.cursorToX(shown - para->start);
    return {x, para->y + line.y(), kCaretWidth, lineHeight()};
}

Size TextEditor::size() const {
    double width = 0;
    int lines = 0;
    for (const auto& p : paragraphs())
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            // Takes the width the text really fills, as the line's set width would be the wrap
            // width or kNoWrapWidth. The caret's width is not included.
            width = std::max(width, p.layout->lineAt(i).naturalTextWidth());
            ++lines;
        }
    return {std::ceil(width), lineHeight() * std::max(1, lines)};
}

void TextEditor::draw(QPainter& painter, const Point& origin) const {
    // Lines already carry their offset within the paragraph, so only the paragraph's y is added.
    // The caret is not drawn here; caretRect gives its place.
    for (const auto& p : paragraphs()) p.layout->draw(&painter, QPointF(origin.x, origin.y + p.y));
}

}  // namespace platform::ui
