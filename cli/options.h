// The command line's own parsing: the options a command takes, numbers and choices read from
// them, the failures that end a run with their exit codes, and the start every command shares.
#pragma once

#include "i18n/dictionary.h"
#include "model/enum_text.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright::cli {

inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;

// Raised for anything wrong with the command line itself.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An input the program refuses, with its translated message.
struct RefusedInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  Language language = Language::pt;  // the run's: every message of the command is written in it
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::pair<std::string, std::string>> repeated;  // every --name value, in order
  std::vector<std::string> flags;
  std::vector<std::string> positional;
  bool help = false;

  bool has(std::string_view flag) const;
  std::optional<std::string_view> get(std::string_view name) const;
  std::vector<std::string_view> all(std::string_view name) const;
};

// Parses "--name value" pairs (only the listed names), the listed flags that take no value and up
// to `positionals` bare arguments.
Options parseOptions(std::span<const std::string> args, Language language,
                     std::initializer_list<std::string_view> allowed, std::size_t positionals,
                     std::initializer_list<std::string_view> flags);

// Parses a command's arguments; nothing when the user asked for help, which is then printed.
std::optional<Options> startCommand(std::span<const std::string> args, Language language,
                                    std::initializer_list<std::string_view> allowed,
                                    std::size_t positionals, std::string_view helpKey,
                                    std::ostream& out,
                                    std::initializer_list<std::string_view> flags = {});

double parseNumber(std::string_view option, std::string_view text, Language language);

// A whole number from `lowest` to `highest`, refused with that range.
std::size_t wholeNumberOption(std::string_view option, std::string_view text, std::size_t lowest,
                              std::size_t highest, Language language);

// "--option expects a, b or c".
UsageError expectsChoice(std::string_view option, std::span<const std::string_view> choices,
                         Language language);

// The texts of an enumeration's values, in the order its table lists them.
template <class E>
constexpr auto choiceNames() {
  std::array<std::string_view, EnumTexts<E>::values.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = EnumTexts<E>::values[i].second;
  return names;
}

// The value an option names, refused with every value the enumeration has.
template <class E>
E parseChoice(std::string_view option, std::string_view text, Language language) {
  if (const std::optional<E> value = parseEnum<E>(text)) return *value;
  throw expectsChoice(option, choiceNames<E>(), language);
}

template <class E>
std::optional<E> optionalChoice(const Options& options, std::string_view option) {
  const auto text = options.get(option);
  if (!text) return std::nullopt;
  return parseChoice<E>(option, *text, options.language);
}

// What solve, profile and dynamics print: JSON or CSV.
enum class DataFormat { json, csv };
// What diagnose and correct print: plain text or JSON.
enum class ListingFormat { text, json };

}  // namespace lobewright::cli

namespace lobewright {

template <>
struct EnumTexts<cli::DataFormat> {
  static constexpr std::array values{std::pair{cli::DataFormat::json, std::string_view("json")},
                                     std::pair{cli::DataFormat::csv, std::string_view("csv")}};
};

template <>
struct EnumTexts<cli::ListingFormat> {
  static constexpr std::array values{std::pair{cli::ListingFormat::text, std::string_view("text")},
                                     std::pair{cli::ListingFormat::json, std::string_view("json")}};
};

}  // namespace lobewright

namespace lobewright::cli {

// --format, or `fallback` when it is not given.
template <class Format>
Format formatOption(const Options& options, Format fallback) {
  return optionalChoice<Format>(options, "--format").value_or(fallback);
}

}  // namespace lobewright::cli
