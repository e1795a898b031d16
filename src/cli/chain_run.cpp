/*
 * Holds the helpers the batch commands share: option parsing around a single DRAWING, taking a
 * toolpath file as the target with canned answers, and chaining a whole drawing into a private
 * temporary folder. LoadAndChain reads the drawing, checks that the folder was made, then lets
 * ChainWholeDrawing group everything in one window and run Group to Chain. TakeJobTarget is called
 * before a run and records where that run's messages begin, so that PrintRunMessages later prints
 * only those.
 */
#include "chain_run.h"

#include "cli_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "chains/chain_assembler.h"
#include "chains/chain_context.h"
#include "chains/chain_drawing.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "chains/group_to_chain.h"
#include "chains/groups.h"
#include "files/file_system.h"

namespace zk::cli {

namespace {
// No one is there to undo chains and free numbers: the largest table the
// setting allows, so a drawing of many contours does not run out.
constexpr int kBatchMaximumChains = 8192;
}  // namespace

// mkdtemp fills in the XXXXXX and creates the folder; any failure leaves path_ empty, so ok() is
// false and the destructor removes nothing.
PrivateTempFolder::PrivateTempFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (base / "zelkora-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern + "/";
}

PrivateTempFolder::~PrivateTempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // Errors go into ec so the destructor never throws; a folder that cannot be removed stays
  // behind.
  std::filesystem::remove_all(path_, ec);
}

bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
                     std::string& error) {
  const std::string& a = args[i];
  // A prefix test for "--name=V"; "--name=" gives an empty value without an error.
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  // The option as the last argument returns true with `error` set, so the caller reports it
  // instead of taking the name as the drawing.
  if (a != name) return false;
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return true;
  }
  value = args[++i];
  return true;
}

int ParseJobArgs(const std::vector<std::string>& args, const std::string& command,
                 const std::function<bool(size_t& i, std::string& error)>& take, std::string& drawing,
                 const std::string& out) {
  const std::string help = " (see zelkora-cli " + command + " --help)";
  std::string error;
  for (size_t i = 0; i < args.size(); ++i) {
    // take may move i past a separate value, and the loop's ++i then steps beyond it.
    if (take(i, error)) {
      if (!error.empty()) return Fail(kUsage, error);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Fail(kUsage, "unknown option '" + args[i] + "'" + help);
    } else if (drawing.empty()) {
      // An empty argument lands here but leaves drawing empty, so a later argument still fills it.
      drawing = args[i];
    } else {
      return Fail(kUsage, command + " takes one DRAWING" + help);
    }
  }
  if (drawing.empty()) return Fail(kUsage, command + " needs a DRAWING" + help);
  // out is checked only after every argument has been offered to take.
  if (out.empty()) return Fail(kUsage, command + " needs -o OUT.pst" + help);
  return kOk;
}

bool TakeJobTarget(CliSession& s, const std::string& out, bool append, ToolpathTarget& target, size_t& told) {
  // With echo cleared, messages are only recorded; told marks where this run's own messages start.
  s.host.echo = {};
  told = s.host.messages.size();
  // An existing OUT brings a question first, and the answer queued here chooses appending (No) or
  // replacing (Yes).
  if (FileExists(WithToolpathExtension(out))) s.host.queueAnswer(append ? mb::AnsNo : mb::AnsYes);
  if (!ChooseToolpathFile(out, target, s.host, s.texts)) return false;
  // Queued only after the file was chosen, so a failed choice leaves nothing queued for the run.
  s.host.queueAnswer(mb::AnsYes);  // Accept Toolpath
  s.host.queueAnswer(mb::AnsNo);   // leave a read-only OUT alone
  return true;
}

void PrintRunMessages(const CliSession& s, size_t told) {
  for (size_t i = told; i < s.host.messages.size(); ++i) {
    const RecordingHost::Message& m = s.host.messages[i];
    // Only messages with the OK button alone are printed; the questions answered from the queue
    // are skipped.
    if ((m.style & mb::ButtonMask) == mb::Ok) std::fprintf(stderr, "message %s: %s\n", m.title.c_str(), m.text.c_str());
  }
}

bool TakeNumberOption(const std::vector<std::string>& args, size_t& i, const std::string& name, double& value,
                      std::string& error) {
  std::string text;
  if (!TakeOptionValue(args, i, name, text, error)) return false;
  // A missing value has already set `error`, so the number is checked only when there is text.
  if (error.empty() && !ParseNumberArg(text, value)) error = name + " takes a number, not '" + text + "'";
  return true;
}

bool TakeCompModeOption(const std::vector<std::string>& args, size_t& i, CompMode& mode, std::string& error) {
  std::string word;
  if (!TakeOptionValue(args, i, "--comp-mode", word, error)) return false;
  if (!error.empty()) return true;
  if (word == "wear") mode = CompMode::Wear;
  else if (word == "computer") mode = CompMode::Computer;
  else if (word == "control") mode = CompMode::Control;
  else error = "--comp-mode takes wear|computer|control, not '" + word + "'";
  return true;
}

bool TakeChainOption(const std::vector<std::string>& args, size_t& i, ChainRunOptions& o, std::string& error) {
  if (args[i] == "--by-layer") {
    o.byLayer = true;
    return true;
  }
  std::string list;
  if (TakeOptionValue(args, i, "--layers", list, error)) {
    if (!error.empty()) return true;
    o.layers.clear();
    size_t from = 0;
    // The `<=` reads the item after the last comma: "1,3" reads 1, then 3. A trailing comma or an
    // empty list yields an empty item, which fails.
    while (from <= list.size()) {
      // Without a further comma, find gives npos, and min turns that into the end of the list.
      const size_t comma = std::min(list.find(',', from), list.size());
      double v = -1;
      const std::string item = list.substr(from, comma - from);
      // Each item must be a whole number from 0 to kLayerCount - 1, so "2.5" or "-1" fails.
      // Repeats are accepted.
      if (!ParseNumberArg(item, v) || v < 0 || v >= kLayerCount || v != std::floor(v)) {
        error = "--layers takes layer numbers 0 to " + std::to_string(kLayerCount - 1) + " separated by commas, not '" +
                list + "'";
        return true;
      }
      o.layers.push_back(static_cast<int>(v));
      from = comma + 1;
    }
    return true;
  }
  // When none of the three options matches, this returns false and leaves `error` as it was.
  if (!TakeNumberOption(args, i, "--tolerance", o.tolerance, error)) return false;
  // Zero and negative tolerances are refused; ParseNumberArg has already refused non-finite text.
  if (error.empty() && !(o.tolerance > 0)) error = "--tolerance must be greater than 0";
  return true;
}

bool ChainWholeDrawing(CliSession& s, ChainFileSystem& files, const std::string& folder, const ChainRunOptions& o,
                       int& chainsMade, std::string& error) {
  ChainSettings settings;
  settings.maximumChains = kBatchMaximumChains;
  settings.chainingTolerance = o.tolerance;
  settings.snapTolerance = SnapToleranceFor(o.tolerance);
  settings.tempDirectory = folder;
  settings.windowPathByLayer = o.byLayer;
  ChainTable table(settings.maximumChains);
  ChainDrawer drawer(s.store);
  ChainContext ctx{s.store, table, files, settings, drawer};
  ChainAssembler assembler(s.store, table, files, settings, drawer);
  assembler.branchChecking = false;

  // Visibility is only narrowed: a layer stays visible only when it already was and is listed.
  // This changes the session's store for the rest of the run.
  if (!o.layers.empty())
    for (int layer = 0; layer < kLayerCount; ++layer)
      s.store.layerVisible[static_cast<size_t>(layer)] =
          s.store.layerVisible[static_cast<size_t>(layer)] &&
          std::find(o.layers.begin(), o.layers.end(), layer) != o.layers.end();

  // A window no element can lie outside.
  constexpr double kFar = std::numeric_limits<double>::max();
  // Corners at the largest double enclose every finite coordinate.
  const GroupWindow everything{{-kFar, -kFar}, {kFar, kFar}, GroupFilter::All, s.state.currentColour, {}};
  if (GroupByWindow(ctx, everything) == 0) {
    error = "nothing to chain: the drawing has no free element on a visible layer";
    return false;
  }
  // A zero from GroupByWindow has already ended the run, so this always starts from a non-empty
  // group.
  const GroupToChainResult r = GroupToChain(ctx, assembler, o.byLayer);
  chainsMade = r.chainsMade;
  // chainsMade is set before this check, so the caller still gets the count of chains made before
  // the table filled.
  if (r.full) {
    error = "the drawing has more contours than " + std::to_string(kBatchMaximumChains) + " chains";
    return false;
  }
  if (r.chainsMade == 0) {
    error = "nothing to chain: the drawing has no line, arc or point on a visible layer";
    return false;
  }
  return true;
}

bool LoadAndChain(CliSession& s, const std::string& drawing, const ChainRunOptions& o, ChainedDrawing& out,
                  std::string& error) {
  if (!LoadAnyDrawing(s, drawing, error)) return false;
  if (!out.folder.ok()) {
    error = "cannot make a temporary folder for the chain files";
    return false;
  }
  return ChainWholeDrawing(s, out.files, out.folder.path(), o, out.chains, error);
}

}  // namespace zk::cli
