#pragma once
// A script run in-process: an application on a recording host in a scratch
// home folder, its controller and a runner whose transcript is kept.

#include <memory>
#include <string>
#include <vector>

#include "commands/controller.h"
#include "commands/script/script.h"
#include "program/script_runner.h"
#include "program/application.h"
#include "test_env.h"

namespace zk::test {

struct ScriptSession {
  explicit ScriptSession(bool withController = true, ScriptOptions options = {});

  // Parses and runs the text; parse errors come back as the outcome's error.
  ScriptOutcome run(const std::string& text);
  std::string transcriptText() const;

  TempDir home;
  RecordingHost host;
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> controller;
  std::unique_ptr<ScriptRunner> runner;
  std::vector<std::string> transcript;
};

// The folder of the script cases and their expected transcripts.
std::string ScriptCasesFolder();

}  // namespace zk::test
