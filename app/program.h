// The desktop program apart from its entry point: the application's names, style and icon, the
// user's store, the pages, the Qt platform and the host, then the event loop. The start-up
// benchmark runs the same program and stops it once the main page is first painted.
#pragma once

#include <functional>

class QApplication;

namespace lobewright {

// Runs the program until it quits; `beforeLoop` sees the application just before its event loop.
int runProgram(int argc, char** argv,
               const std::function<void(QApplication&)>& beforeLoop = nullptr);

}  // namespace lobewright
