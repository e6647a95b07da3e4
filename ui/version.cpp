#include "ui/version.h"

#include "base/text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lobewright {

const std::string_view kBuiltInVersion = LOBEWRIGHT_VERSION;

namespace {

// "1.10.0" → {"1", "10", "0"}, each number without its leading zeros (kept as digits, so a
// number of any length compares exactly); nothing for an empty part, a sign or a letter.
std::optional<std::vector<std::string_view>> versionNumbers(std::string_view trimmed) {
  std::string_view core = trimmed;
  if (!core.empty() && (core.front() == 'v' || core.front() == 'V')) core.remove_prefix(1);
  core = core.substr(0, core.find('-'));
  std::vector<std::string_view> numbers;
  while (true) {
    const std::size_t point = core.find('.');
    std::string_view part = core.substr(0, point);
    if (part.empty() ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    while (part.size() > 1 && part.front() == '0') part.remove_prefix(1);
    numbers.push_back(part);
    if (point == std::string_view::npos) return numbers;
    core.remove_prefix(point + 1);
  }
}

int compareNumbers(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
  if (x == y) return 0;
  return x > y ? 1 : -1;
}

}  // namespace

int compareVersions(std::string_view published, std::string_view current) {
  const std::string_view a = trimSpace(published);
  const std::string_view b = trimSpace(current);
  const auto left = versionNumbers(a);
  const auto right = versionNumbers(b);
  if (!left || !right) {
    if (a == b) return 0;
    return a < b ? -1 : 1;
  }
  const std::size_t count = std::max(left->size(), right->size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view x = i < left->size() ? (*left)[i] : "0";
    const std::string_view y = i < right->size() ? (*right)[i] : "0";
    if (const int order = compareNumbers(x, y); order != 0) return order;
  }
  return 0;
}

}  // namespace lobewright
