// The program's texts in Brazilian Portuguese and English, looked up by key, with {name}
// placeholders. There is no language of the process: whoever shows a text names its language.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

enum class Language { pt, en };

// Every language, in the order choices of one are listed.
inline constexpr std::array kLanguages{Language::pt, Language::en};

std::string_view languageCode(Language language);
std::optional<Language> parseLanguage(std::string_view code);

using MessageParams = std::vector<std::pair<std::string, std::string>>;

// The text of `key` in `language`, every {name} replaced by the parameter of that name.
// An unknown key is returned as it is, so a missing entry shows up instead of vanishing.
std::string translate(std::string_view key, const MessageParams& params, Language language);

// A text to show later: its key and parameters travel, and the window that shows it translates
// it into its own language. A parameter named "fooKey" is a dictionary key whose text fills
// {foo}; one named "fooNumber" is a number (written with a decimal point) that fills {foo} in
// the language's number form, keeping the decimals it is written with; one named "fooNumbers" is
// a text whose every number is put in the language's form that way ("40.0°–60.0°").
struct Message {
  std::string key;
  MessageParams params;

  std::string text(Language language) const;
  bool operator==(const Message&) const = default;
};

}  // namespace lobewright
