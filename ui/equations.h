// The typeset equations of the motion laws (assets/equations, compiled into the program): one
// picture per library code and custom family, and one of the definitions they all share.
#pragma once

#include <QString>

#include <string_view>

namespace lobewright {

// The picture of a library code or custom-family marker of curveOptions(), or of the shared
// definitions; the ui library's resources must be loaded (initUiResources).
QString equationResource(std::string_view name);
QString generalEquationsResource();

}  // namespace lobewright
