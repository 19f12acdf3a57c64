#include "ScreenScale.h"

#include <QGuiApplication>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

QByteArray WholeFactor(const QByteArray& factor)
{
    bool number = false;
    const double value = factor.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value))
        return factor;
    return QByteArray::number(std::max(1.0, std::floor(value)), 'f', 0);
}

// Rounds the factors of one environment variable, when it is set.
void RoundDown(const char* variable)
{
    if (qEnvironmentVariableIsSet(variable))
        qputenv(variable, WholeScaleFactors(qgetenv(variable)));
}

} // namespace

QByteArray WholeScaleFactors(const QByteArray& factors)
{
    QList<QByteArray> entries = factors.split(';');
    for (QByteArray& entry : entries) {
        const qsizetype equals = entry.indexOf('=');
        entry = equals < 0 ? WholeFactor(entry) : entry.left(equals + 1) + WholeFactor(entry.mid(equals + 1));
    }
    return entries.join(';');
}

void UseWholeScreenScale()
{
    // Qt takes the factors of these two variables as they are.
    RoundDown("QT_SCALE_FACTOR");
    RoundDown("QT_SCREEN_SCALE_FACTORS");
    // The screen's own scale (a font resolution of 144 dpi asks for 1.5) is
    // rounded by Qt, by the policy that the environment may name instead.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    // The face's texts are laid out in pixels: a font resolution that the
    // whole factor leaves over (144 dpi at a factor of 1) must not enlarge them.
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
}
