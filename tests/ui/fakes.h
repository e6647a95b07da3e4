// Stand-ins for page tests: a host that records every command a page sends and answers from a
// script (true for commands without one), and a manifest that answers when the test says.
#pragma once

#include "host/command.h"
#include "ui/update_check.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lobewright {

struct RecordedCall {
  std::string command;
  JsonValue arguments;
};

class FakeHost : public HostConnection {
 public:
  CommandAnswer call(std::string_view command, const JsonValue& arguments) override {
    calls.push_back({std::string(command), arguments});
    const auto scripted = answers.find(std::string(command));
    return scripted == answers.end() ? CommandAnswer::success(true) : scripted->second;
  }

  std::vector<RecordedCall> callsOf(const std::string& command) const {
    std::vector<RecordedCall> found;
    for (const auto& call : calls) {
      if (call.command == command) found.push_back(call);
    }
    return found;
  }

  std::vector<RecordedCall> calls;
  std::map<std::string, CommandAnswer> answers;
};

class ScriptedManifest : public ManifestSource {
 public:
  void fetch(std::function<void(ManifestResult)> done) override {
    ++fetches;
    pending = std::move(done);
  }
  void answer(ManifestResult result) { std::exchange(pending, {})(std::move(result)); }

  int fetches = 0;
  std::function<void(ManifestResult)> pending;
};

}  // namespace lobewright
