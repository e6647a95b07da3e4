// The program's own version.
#pragma once

#include <string_view>

namespace lobewright {

// The version the interface assumes when the host cannot say its own: the build's version.
extern const std::string_view kBuiltInVersion;

}  // namespace lobewright
