// Numbers typed and shown as text in the user's conventions: a decimal comma or point is read,
// and numbers are written in the Brazilian or US form without digit grouping.
#pragma once

#include "i18n/dictionary.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// White space is removed; when a comma is present, points are thousands separators and the first
// comma is the decimal point ("1.234,5" is 1234.5). Empty, unreadable or non-finite text is not
// given (nullopt).
std::optional<double> readLocaleNumber(std::string_view text);

// The number in the language's form (decimal comma for pt, point for en) with at least
// minDecimals and at most maxDecimals fraction digits. Non-finite values give "".
std::string formatLocaleNumber(double value, Language language, int maxDecimals = 6,
                               int minDecimals = 0);

}  // namespace lobewright
