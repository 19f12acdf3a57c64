/*
 * Reduces the runs of one measure to a median and quartiles and formats them as table cells.
 * SpreadOf sorts its own copy and reads three quantiles from it; SpreadCell and RatioCell turn
 * those into text, with "–" for no data.
 */
#include "BenchSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Linear interpolation between the two nearest ranks.
double Quantile(const std::vector<double>& sorted, double fraction)
{
    // Example: five sorted values and fraction 0.25 give rank 1.0, exactly the second value; four
    // values and 0.5 give rank 1.5, halfway between the second and third. The vector must not be
    // empty, as size() - 1 would wrap.
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // The clamp makes fraction 1.0 read the last value twice instead of past the end.
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (rank - static_cast<double>(below));
}

std::string Number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

Spread SpreadOf(std::vector<double> values)
{
    // NaN in all three fields marks an empty set, where no quantile exists.
    if (values.empty())
        return {std::nan(""), std::nan(""), std::nan("")};
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}

std::string SpreadCell(const std::vector<double>& values, const std::string& unit, int decimals)
{
    // The empty check comes first, so SpreadOf's NaN never reaches the text.
    if (values.empty())
        return "–";
    const Spread spread = SpreadOf(values);
    return Number(spread.median, decimals) + (unit.empty() ? "" : " " + unit) + " (" +
           Number(spread.lowerQuartile, decimals) + "–" + Number(spread.upperQuartile, decimals) + ")";
}

std::string RatioCell(const std::vector<double>& numerator, const std::vector<double>& denominator)
{
    if (numerator.empty() || denominator.empty())
        return "–";
    // Only the medians are divided; the quartiles take no part in the ratio.
    return Number(SpreadOf(numerator).median / SpreadOf(denominator).median, 2);
}
