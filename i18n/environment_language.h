// The language a user of the command line reads, as the environment's locale variables say.
#pragma once

#include "i18n/dictionary.h"

namespace lobewright {

// The first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set decides: Portuguese when it
// starts with "pt", English otherwise, and English when none is set.
Language languageFromEnvironment();

}  // namespace lobewright
