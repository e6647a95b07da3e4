/*
 * Decides from the command line whether the program prints something and exits instead of
 * starting. terminalAnswer walks the arguments once, left to right. A help or version flag answers
 * at once, and an argument without a leading dash is passed over as a project file. An option that
 * takes a value also consumes the next argument. The first option matched by none of the tables
 * ends the walk with the usage on standard error and exit code 2.
 */
#include "workspace/startup_options.h"

#include <algorithm>
#include <iterator>

namespace lobewright {

namespace {

// The options Qt's application objects take from the command line (QGuiApplication, QApplication
// and the X11 platform), written with one dash; Qt accepts two as well. These take a value:
constexpr std::string_view kQtPlatformOptions[] = {"-platform", "-platformpluginpath",
                                                   "-platformtheme", "-plugin", "-session"};
constexpr std::string_view kQtWindowOptions[] = {
    "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-geometry", "-title", "-icon"};
constexpr std::string_view kQtX11AndStyleOptions[] = {"-display", "-name", "-visual", "-style",
                                                      "-stylesheet"};
// and these do not:
constexpr std::string_view kQtFlags[] = {"-reverse", "-testability", "-widgetcount", "-nograb",
                                         "-dograb",  "-qdevel",      "-qdebug"};
// Matched as prefixes, so "-style=fusion" passes whatever follows the equals sign.
constexpr std::string_view kQtOptionsWithEquals[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

bool isOneOf(std::string_view option, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), option) != names.end();
}

}  // namespace

std::optional<TerminalAnswer> terminalAnswer(std::span<const std::string> arguments,
                                             Language language, std::string_view version) {
  // The order of arguments decides the answer: "--bogus --help" reports the unknown option, while
  // "--help --bogus" prints the usage.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      return TerminalAnswer{0, translate("startupUsage", {}, language), {}};
    }
    if (argument == "--version") {
      return TerminalAnswer{0, "lobewright " + std::string(version) + "\n", {}};
    }
    if (!argument.starts_with("-")) continue;  // a project file
    // "--platform" loses one dash so that it matches the one-dash tables; "--example" has no
    // one-dash form and is compared in full.
    const std::string_view option = argument.starts_with("--") ? argument.substr(1) : argument;
    if (argument == "--example" || isOneOf(option, kQtPlatformOptions) ||
        isOneOf(option, kQtWindowOptions) || isOneOf(option, kQtX11AndStyleOptions)) {
      // The next argument is skipped unread, so in "-style --help" the "--help" is the style's
      // value and is not answered. When the option comes last, i passes the end and the loop
      // stops.
      ++i;  // its value, whatever it looks like
      continue;
    }
    if (isOneOf(option, kQtFlags)) continue;
    const bool qtWithEquals =
        std::any_of(std::begin(kQtOptionsWithEquals), std::end(kQtOptionsWithEquals),
                    [option](std::string_view prefix) { return option.starts_with(prefix); });
    if (qtWithEquals) continue;
    return TerminalAnswer{
        2,
        {},
        translate("startupUnknownOption", {{"option", std::string(argument)}}, language) + "\n\n" +
            translate("startupUsage", {}, language)};
  }
  return std::nullopt;
}

}  // namespace lobewright
