#pragma once

#include <string>
#include <vector>

// The middle of a set of runs and how far the runs spread around it.
struct Spread {
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
};

// Not a number for an empty set.
Spread SpreadOf(std::vector<double> values);

// "66.1 ms (63.0–70.2)": the median and the quartiles with `decimals`
// places; "–" for no values.
std::string SpreadCell(const std::vector<double>& values, const std::string& unit, int decimals);

// The first median over the second, with two places; "–" when either is
// missing.
std::string RatioCell(const std::vector<double>& numerator, const std::vector<double>& denominator);
