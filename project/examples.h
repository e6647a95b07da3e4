// The three example projects that ship with the program.
#pragma once

#include "model/project.h"

namespace lobewright {

inline constexpr int kExampleCount = 3;

// Example 1 to 3 as a fresh Project; other numbers raise std::out_of_range.
Project exampleProject(int number);

}  // namespace lobewright
