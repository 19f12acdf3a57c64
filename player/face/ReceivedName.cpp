#include "ReceivedName.h"

#include <cstring>

namespace {

// One byte more than the module is offered, and the text taken only up to
// the first NUL within size - 1 characters, whatever length it answers.
template <std::size_t Size, typename Fn>
QString ModuleText(const EntryPoint<Fn>& entry)
{
    if (!entry)
        return {};
    char buffer[Size + 1] = {};
    entry(buffer, static_cast<std::int32_t>(Size));
    return QString::fromLatin1(buffer, static_cast<qsizetype>(strnlen(buffer, Size - 1))).trimmed();
}

}

QString ReceivedStationName(const RadioEntryPoints& radio)
{
    return ModuleText<StationTextSize>(radio.GetStationText);
}

QString ReceivedRadioText(const RadioEntryPoints& radio)
{
    return ModuleText<RadioTextSize>(radio.GetRadioText);
}
