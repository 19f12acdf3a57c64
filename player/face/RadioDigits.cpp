/*
 * Draws digit strings on the face one cell picture at a time: DrawDigitText blanks each cell with
 * the display look and DrawDigitText2 with the background look. The clock tick redraws hours,
 * minutes and seconds, then refreshes reception.
 */
#include "Radio.h"

#include "DigitText.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

void TfrmRadio::DrawDigitText(int x, int y, const QString& text, const QString& size, int cells)
{
    for (const DigitCell& cell : DigitTextLayout(x, text, size, cells, DigitBlank::Display)) {
        // The blank goes down first so the keyed glyph lands on a cleared cell.
        DrawKeyedFacePicture(cell.x, y, cell.blankFile);
        DrawKeyedFacePicture(cell.x, y, cell.glyphFile);
    }
}

void TfrmRadio::DrawDigitText2(int x, int y, const QString& text, const QString& size, int cells)
{
    for (const DigitCell& cell : DigitTextLayout(x, text, size, cells, DigitBlank::Background)) {
        DrawKeyedFacePicture(cell.x, y, cell.blankFile);
        DrawKeyedFacePicture(cell.x, y, cell.glyphFile);
    }
}

void TfrmRadio::tmrTimeTimer()
{
    const QString now = m_services.Now().toString(QStringLiteral("hh:mm:ss"));
    // Fields of "hh:mm:ss" start at 0, 3 and 6, skipping the colons: "09:05:30" gives "09", "05",
    // "30".
    DrawDigitText2(254, 223, now.mid(0, 2), QStringLiteral("S"), 2);
    DrawDigitText2(274, 223, now.mid(3, 2), QStringLiteral("S"), 2);
    DrawDigitText2(294, 223, now.mid(6, 2), QStringLiteral("S"), 2);
    ShowReception();
}
