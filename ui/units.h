// The length units live with the window logic, which labels and scales its values too.
#pragma once

#include "workspace/length_units.h"
