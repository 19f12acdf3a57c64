/*
 * Converts among the three forms of the entry dialog's frequency: the masked text the field shows,
 * the five-position value without the point, and a number in 10 kHz units. The dialog reads the
 * field through EntryFieldValue, then passes the value either to ParseEntryFrequency when OK is
 * taken or to EntryValueForPoint when a point is typed, and writes values back one position at a
 * time.
 */
#include "EntryFrequency.h"

namespace {

// Where each digit position stands in the shown text "ddd.dd".
constexpr int ShownLength = EntryDigitPositions + 1;

}

QString EntryFieldValue(const QString& shown, QChar blankShown)
{
    // A wrong length or no point at index 3 means the text was not shaped by the mask, so no value
    // is read from it.
    if (shown.size() != ShownLength || shown.at(EntryPointIndex) != QLatin1Char('.'))
        return QString();
    QString value;
    for (int index = 0; index < ShownLength; ++index) {
        if (index == EntryPointIndex)
            continue;
        const QChar c = shown.at(index);
        value += c == blankShown ? QChar(u' ') : c;
    }
    return value;
}

QString EntryFieldText(int frequency)
{
    QString text = QString::number(frequency);
    if (text.size() == 4)
        text.prepend(QLatin1Char(' '));
    return text;
}

int ParseEntryFrequency(const QString& value)
{
    QString digits = value;
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    // Missing positions count as zeros on the right, so "88" reads as 88000 and "" as 0.
    while (digits.size() < EntryDigitPositions)
        digits += QLatin1Char('0');
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int frequency = digits.toInt(&ok, 10);
    return ok ? frequency : -1;
}

QString EntryValueForPoint(const QString& value)
{
    constexpr int IntegerPositions = EntryPointIndex;
    QString digits;
    for (int position = 0; position < IntegerPositions && position < value.size(); ++position)
        if (value.at(position).isDigit())
            digits += value.at(position);
    // Positions 3 and 4 are the decimals; with "88" there are none, the padding gives "  ", and
    // the result is " 88  ", always five characters.
    QString decimals = value.mid(IntegerPositions, EntryDigitPositions - IntegerPositions);
    decimals = decimals.leftJustified(EntryDigitPositions - IntegerPositions, QLatin1Char(' '));
    return digits.rightJustified(IntegerPositions, QLatin1Char(' ')) + decimals;
}
