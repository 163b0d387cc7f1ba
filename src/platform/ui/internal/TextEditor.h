#pragma once
// Inside the UI layer only: the text of a text field or a text view with its caret, laid out for
// measuring, hit testing and drawing. Positions are UTF-16 indexes into the text and always lie on
// a character boundary (a base letter with its marks, or an emoji sequence, counts as one).
//
// The marked text is what an input method composes before it commits: it is shown at the caret,
// underlined, but is not part of the text.

#include <QString>
#include <QTextLayout>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

class QPainter;

namespace platform::ui {

class TextEditor {
public:
    enum class Move { Left, Right, Up, Down, LineStart, LineEnd, Start, End };

    explicit TextEditor(bool multiline);
    ~TextEditor();

    bool isMultiline() const { return multiline_; }
    std::string text() const { return text_.toStdString(); }
    const QString& qtext() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // Replaces the text (cleaned as typed text is) and puts the caret at its end.
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    // The width lines wrap at (multi-line only); 0: no wrapping.
    void setWrapWidth(double width);
    double lineHeight() const;

    int caret() const { return caret_; }
    // Edits at the caret; each answers whether the text changed. Inserting replaces the marked text.
    bool insert(const QString& text);
    bool deleteBackward();
    bool deleteForward();
    // Removes `length` characters from `from` units after the caret (an input method's replacement).
    bool remove(int from, int length);
    // Answers whether the caret moved.
    bool move(Move move);
    // The caret at the character boundary nearest a point of the layout.
    bool placeCaret(const Point& point);

    const QString& markedText() const { return marked_; }
    // `cursor`: the input method's caret inside the marked text.
    void setMarkedText(const QString& text, int cursor);

    // In layout points: the origin is the top-left corner of the first line.
    Rect caretRect() const;
    Size size() const;  // the widest line and the height of all lines (one line at least)
    void draw(QPainter& painter, const Point& origin) const;

private:
    struct Paragraph {
        int start = 0;  // index of its first character in the shown text
        double y = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    QString clean(const QString& text) const;
    void invalidate();
    const std::vector<Paragraph>& paragraphs() const;
    // The shown text is the text with the marked text at the caret.
    int shownCaret() const { return caret_ + markedCursor_; }
    int toText(int shown) const;
    // The paragraph and line of a shown position.
    std::pair<const Paragraph*, QTextLine> lineAt(int shown) const;
    int boundary(int from, int step) const;

    bool multiline_;
    QString text_;
    int caret_ = 0;
    QString marked_;
    int markedCursor_ = 0;
    Font font_ = Font::system(17);
    double wrapWidth_ = 0;
    double goalX_ = -1;  // where vertical moves aim, kept while they follow one another
    mutable std::vector<Paragraph> paragraphs_;
    mutable bool laidOut_ = false;
};

}  // namespace platform::ui
