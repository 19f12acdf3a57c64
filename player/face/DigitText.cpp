/*
 * Builds the cell list (x position, blank picture, glyph picture) for a digit text. Nothing is
 * read or drawn here; the caller draws each cell.
 */
#include "DigitText.h"

std::vector<DigitCell> DigitTextLayout(int x, const QString& text, const QString& size, int cells,
                                       DigitBlank blank)
{
    const QString letter = size.toUpper();
    QString prefix;
    int advance = 0;
    if (letter == QLatin1String("L")) {
        advance = 14;
    } else if (letter == QLatin1String("S")) {
        prefix = QStringLiteral("s_");
        advance = 7;
    } else {
        return {};
    }
    const int length = static_cast<int>(text.size());
    if (length == 0 || length > cells)
        return {};

    const QString blankFile =
        QStringLiteral("RES\\Number\\") + prefix + (blank == DigitBlank::Display ? "n.bmp" : "n2.bmp");
    // Padding on the left right-aligns the text: "98.0" in 6 small cells at x 100 becomes
    // "**98.0", with blanks at 100 and 107, then s_9, s_8, s_dot and s_0 at 114 to 135.
    const QString padded = QString(cells - length, QLatin1Char('*')) + text;
    std::vector<DigitCell> layout;
    layout.reserve(static_cast<std::size_t>(cells));
    for (int k = 0; k < cells; ++k) {
        const QChar c = padded.at(k);
        QString glyph;
        if (c == QLatin1Char('*'))
            glyph = blankFile;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            glyph = QStringLiteral("RES\\Number\\") + prefix + QStringLiteral("dot.bmp");
        else if (c.isDigit() && c.unicode() < 128)
            glyph = QStringLiteral("RES\\Number\\") + prefix + c + QStringLiteral(".bmp");
        else
            // Only digits, separators and blanks have pictures; anything
            // else would name a file outside the digit set.
            glyph = blankFile;
        // Each cell carries the blank as well, so every cell is wiped before its glyph is drawn,
        // not just the padding cells.
        layout.push_back({x + k * advance, blankFile, glyph});
    }
    return layout;
}
