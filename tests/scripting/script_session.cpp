/*
 * Sets up an application in a scratch home, an optional controller and a runner whose transcript
 * lines are appended to the session's vector. run parses the whole text first and returns the
 * first parse error without running anything.
 */
#include "script_session.h"

namespace zk::test {

ScriptSession::ScriptSession(bool withController, ScriptOptions options) {
  Environment env = IsolatedEnvironment(home);
  app = std::make_unique<Application>(host, env);
  app->startUp();
  if (withController) controller = std::make_unique<Controller>(*app);
  // With no out folder given, files a script saves go into the scratch home, where tests look for
  // them.
  if (options.outFolder.empty()) options.outFolder = home.path().string();
  // Without a controller the runner gets a null pointer.
  runner = std::make_unique<ScriptRunner>(*app, host, controller.get(),
                                          [this](const std::string& line) { transcript.push_back(line); }, options);
}

ScriptOutcome ScriptSession::run(const std::string& text) {
  const ParsedScript parsed = ParseScript(text);
  if (!parsed.ok()) {
    ScriptOutcome o;
    o.error = parsed.errors.front();
    return o;
  }
  return runner->run(parsed.lines);
}

std::string ScriptSession::transcriptText() const {
  std::string s;
  for (const std::string& l : transcript) s += l + "\n";
  return s;
}

std::string ScriptCasesFolder() { return std::string(ZK_SOURCE_DIR) + "/tests/scripts/cases"; }

}  // namespace zk::test
