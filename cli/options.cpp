/*
 * Reads a command's arguments into Options and reads numbers and choices from option texts. Any
 * problem throws UsageError, with its message translated into the run's language. startCommand
 * wraps parseOptions and prints the help text instead of returning options; wholeNumberOption
 * builds on parseNumber. A named option is stored twice: its last value in values for get, and
 * every pair in order in repeated for all.
 */
#include "cli/options.h"

#include "i18n/dictionary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace lobewright::cli {

namespace {

// "a, b or c".
std::string choiceList(std::span<const std::string_view> choices, Language language) {
  // Expects at least one choice, since it reads choices.back(). For a, b, c the loop builds "a,
  // b", and cliChoiceList joins it with "c". A single choice is returned alone, untranslated.
  std::string list;
  for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
    if (!list.empty()) list += ", ";
    list += choices[i];
  }
  const std::string last(choices.back());
  if (list.empty()) return last;
  return translate("cliChoiceList", {{"list", list}, {"last", last}}, language);
}

}  // namespace

bool Options::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Returns the last value given, because parseOptions overwrites values when a name repeats.
std::optional<std::string_view> Options::get(std::string_view name) const {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Returns every value given for the name, in command-line order, or an empty vector when it never
// appears.
std::vector<std::string_view> Options::all(std::string_view name) const {
  std::vector<std::string_view> found;
  for (const auto& [option, value] : repeated) {
    if (option == name) found.push_back(value);
  }
  return found;
}

Options parseOptions(std::span<const std::string> args, Language language,
                     std::initializer_list<std::string_view> allowed, std::size_t positionals,
                     std::initializer_list<std::string_view> flags) {
  Options options;
  options.language = language;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Parsing continues after a help request, so an unknown argument anywhere still throws.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // A lone "-" counts as a bare argument. With positionals 1, a second bare argument is refused.
    if (!arg.starts_with("-") || arg == "-") {
      if (options.positional.size() >= positionals)
        throw UsageError(translate("cliUnexpectedArgument", {{"argument", arg}}, language));
      options.positional.push_back(arg);
      continue;
    }
    // Listed flags are checked before allowed, so a name in both takes no value.
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      options.flags.push_back(arg);
      continue;
    }
    bool known = false;
    for (const std::string_view name : allowed) known = known || arg == name;
    if (!known) throw UsageError(translate("cliUnknownArgument", {{"argument", arg}}, language));
    // A named option written last has no value to take.
    if (i + 1 >= args.size()) {
      throw UsageError(translate("cliNeedsValue", {{"option", arg}}, language));
    }
    // The value is consumed by ++i, so it is never read as an argument even when it starts with
    // "-", as in "-o -".
    options.values[arg] = args[++i];
    options.repeated.emplace_back(arg, args[i]);
  }
  return options;
}

std::optional<Options> startCommand(std::span<const std::string> args, Language language,
                                    std::initializer_list<std::string_view> allowed,
                                    std::size_t positionals, std::string_view helpKey,
                                    std::ostream& out,
                                    std::initializer_list<std::string_view> flags) {
  // All arguments are parsed before help is printed, so a usage error outranks a help request.
  Options options = parseOptions(args, language, allowed, positionals, flags);
  if (options.help) {
    out << translate(helpKey, {}, language);
    return std::nullopt;
  }
  return options;
}

double parseNumber(std::string_view option, std::string_view text, Language language) {
  double value = 0;
  // The whole text must be consumed, so "1.5x" is refused. from_chars accepts "inf" and "nan",
  // which isfinite then refuses.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    throw UsageError(translate("cliExpectsNumber",
                               {{"option", std::string(option)}, {"text", std::string(text)}},
                               language));
  }
  return value;
}

std::size_t wholeNumberOption(std::string_view option, std::string_view text, std::size_t lowest,
                              std::size_t highest, Language language) {
  const double number = parseNumber(option, text, language);
  // Example with 1..10: "0" fails the range test, "2.5" fails the floor test, and "4" passes.
  if (!(number >= static_cast<double>(lowest) && number <= static_cast<double>(highest)) ||
      number != std::floor(number)) {
    throw UsageError(translate("cliExpectsWholeNumber",
                               {{"option", std::string(option)},
                                {"lowest", std::to_string(lowest)},
                                {"highest", std::to_string(highest)}},
                               language));
  }
  return static_cast<std::size_t>(number);
}

UsageError expectsChoice(std::string_view option, std::span<const std::string_view> choices,
                         Language language) {
  // The error is returned, not thrown, so callers write throw expectsChoice(...).
  return UsageError(translate(
      "cliExpectsChoice",
      {{"option", std::string(option)}, {"choices", choiceList(choices, language)}}, language));
}

}  // namespace lobewright::cli
