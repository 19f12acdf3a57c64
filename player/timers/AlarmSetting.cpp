/*
 * Reads and writes the alarm's three keys in the preset file's Alarm section, and works out when
 * the alarm next falls due. PresetTime and PresetInteger accept only their strict forms.
 * ReadAlarmSetting gives the default, switched-off setting unless all three keys read.
 * WriteAlarmSetting hands all three keys to one PresetFile write.
 */
#include "AlarmSetting.h"

#include "face/RadioState.h"
#include "presets/PresetFile.h"

#include <optional>

namespace {

const QString Section = QStringLiteral("Alarm");
const QString TimeKey = QStringLiteral("Time");
const QString ChannelKey = QStringLiteral("Channel");
const QString OnKey = QStringLiteral("On");

} // namespace

std::optional<QTime> PresetTime(const QString& text)
{
    // Read by hand: a regular expression would load and compile its engine
    // at every start for this one key.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // The colon must follow one or two characters and be followed by exactly two: "7:30" and
    // "07:30" pass, while "730", ":30" and "07:3" fail.
    if (colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    // Every character but the colon must be an ASCII digit, so signs and blanks are refused.
    for (qsizetype at = 0; at < text.size(); ++at)
        if (at != colon && !(text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9')))
            return std::nullopt;
    const QTime time(text.left(colon).toInt(), text.mid(colon + 1).toInt());
    // QTime refuses hours over 23 and minutes over 59: "24:00" and "7:60" read as nothing.
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<int> PresetInteger(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Fails on text that is not a base-10 integer and on values outside low to high, both bounds
    // included.
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

AlarmSetting ReadAlarmSetting(const PresetFile& presets)
{
    const std::optional<QTime> time = PresetTime(presets.ReadString(Section, TimeKey, QString()));
    const std::optional<int> channel =
        PresetInteger(presets.ReadString(Section, ChannelKey, QString()), 1, RadioState::MaxChannels);
    const std::optional<int> on = PresetInteger(presets.ReadString(Section, OnKey, QString()), 0, 1);
    // One unreadable key drops all three, so the default is returned rather than a mixed setting.
    if (!time || !channel || !on)
        return {};
    return {*on == 1, *time, *channel};
}

void WriteAlarmSetting(PresetFile& presets, const AlarmSetting& setting)
{
    PresetFile::Changes changes;
    changes.keys = {
        {Section, TimeKey, setting.time.toString(QStringLiteral("HH:mm"))},
        {Section, ChannelKey, QString::number(setting.channel)},
        {Section, OnKey, setting.on ? QStringLiteral("1") : QStringLiteral("0")},
    };
    presets.Write(changes);
}

QDateTime NextAlarmAfter(const QTime& time, const QDateTime& after)
{
    QDateTime next(after.date(), time);
    // The comparison is <=, so a time equal to `after` moves to the next day. A look at 06:00 for
    // 07:30 gives 07:30 the same day.
    if (next <= after)
        next = QDateTime(after.date().addDays(1), time);
    return next;
}
