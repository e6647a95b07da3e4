/*
 * The text is the LOBEWRIGHT_VERSION macro, expanded when this compiles.
 */
#include "ui/version.h"

namespace lobewright {

const std::string_view kBuiltInVersion = LOBEWRIGHT_VERSION;

}  // namespace lobewright
