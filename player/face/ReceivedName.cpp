#include "ReceivedName.h"

#include <cstring>

QString ReceivedStationName(const RadioEntryPoints& radio)
{
    if (!radio.GetStationText)
        return {};
    // One byte more than the module is offered, and the text taken only up
    // to the first NUL within 8 characters, whatever length it answers.
    char buffer[StationTextSize + 1] = {};
    radio.GetStationText(buffer, static_cast<std::int32_t>(StationTextSize));
    return QString::fromLatin1(buffer, static_cast<qsizetype>(strnlen(buffer, StationTextSize - 1))).trimmed();
}
