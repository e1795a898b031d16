// zelkora-cli arrange FILE.pst: the operations of a toolpath file listed,
// reordered, left out and re-parameterised as the arrange window does, and
// written back.

#include <cstdio>
#include <set>
#include <sstream>

#include "base/number_text.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "toolpath/operation_list.h"

namespace zk::cli {

namespace {

// "3,1,2": operation numbers as listed, each once.
bool ParseOrder(const std::string& text, size_t count, std::vector<size_t>& order, std::string& error) {
  // getline yields no item after a trailing comma, so "1,2," reads two numbers; ",1" yields an
  // empty first item, which fails because used is 0.
  std::stringstream in(text);
  std::string item;
  std::set<size_t> seen;
  while (std::getline(in, item, ',')) {
    size_t used = 0;
    const double v = Val(item, &used);
    // Val's count must cover the whole item, and v != int(v) refuses fractions. With 3 operations,
    // "2" passes, while "2.5", "0" and "4" fail.
    if (used == 0 || used != item.size() || v < 1 || v > static_cast<double>(count) || v != static_cast<int>(v)) {
      error = "--order takes operation numbers 1 to " + std::to_string(count) + ", found '" + item + "'";
      return false;
    }
    // insert reports false for a number already seen, so "1,2,1" fails on its third item.
    if (!seen.insert(static_cast<size_t>(v)).second) {
      error = "--order names operation " + item + " twice";
      return false;
    }
    // Stored zero-based: "3,1" becomes indices 2 and 0.
    order.push_back(static_cast<size_t>(v) - 1);
  }
  if (order.empty()) {
    error = "--order needs operation numbers";
    return false;
  }
  return true;
}

void List(const ArrangedToolpath& t) {
  std::printf("program %s\n", NumberText(t.programNumber).c_str());
  for (size_t i = 0; i < t.operations.size(); ++i) {
    const ToolpathOperation& op = t.operations[i];
    // Numbered from 1, as --order expects; electrolyte prints as 0 or 1.
    std::printf("%zu %s offset %s register %s feed %s electrolyte %d home %s %s | %s\n", i + 1,
                OperationLabel(op.kind, op.number).c_str(), NumberText(op.offsetNumber).c_str(),
                NumberText(op.generatorRegister).c_str(), NumberText(op.feed).c_str(), op.electrolyte ? 1 : 0,
                NumberText(op.homeX).c_str(), NumberText(op.homeY).c_str(), op.comment.c_str());
  }
}

int Run(const std::vector<std::string>& args) {
  std::string in, out, order, program;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the separate form is read: "--order=3,1" starts with "-" and falls to the
    // unknown-option error.
    if (a == "-o" || a == "--order" || a == "--program") {
      if (i + 1 >= args.size()) return Fail(kUsage, a + " needs a value (see zelkora-cli arrange --help)");
      (a == "-o" ? out : a == "--order" ? order : program) = args[++i];
    } else if (a.rfind("-", 0) == 0) {
      return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli arrange --help)");
    } else if (in.empty()) {
      in = a;
    } else {
      return Fail(kUsage, "arrange takes one toolpath file (see zelkora-cli arrange --help)");
    }
  }
  if (in.empty()) return Fail(kUsage, "arrange needs a toolpath file (see zelkora-cli arrange --help)");
  // Without -o the file is only listed, so a reorder or a new program number would be lost.
  if (out.empty() && (!order.empty() || !program.empty()))
    return Fail(kUsage, "--order and --program change the file: give -o OUT.pst");

  std::string bytes;
  if (const FsError e = ReadWholeFile(in, bytes)) return Fail(kBadInput, "cannot read '" + in + "': " + e.description);
  // No toolpath from the split means the file is empty or could not be split into operations.
  SplitResult split = SplitToolpath(bytes);
  if (!split.toolpath) return Fail(kBadInput, "'" + in + "': Invalid or Empty Toolpath File!");
  ArrangedToolpath& t = *split.toolpath;

  std::string error;
  if (!program.empty()) {
    // Unlike --order, the program number may have a fraction; only text that Val cannot read as a
    // whole is refused.
    size_t used = 0;
    const double v = Val(program, &used);
    if (used == 0 || used != program.size()) return Fail(kUsage, "--program takes a number, found '" + program + "'");
    t.programNumber = v;
  }
  // Operations that are not named are dropped, and the rest follow the order given, not their
  // places in the file.
  if (!order.empty()) {
    std::vector<size_t> picked;
    if (!ParseOrder(order, t.operations.size(), picked, error)) return Fail(kUsage, error);
    std::vector<ToolpathOperation> kept;
    for (size_t k : picked) kept.push_back(t.operations[k]);
    t.operations = std::move(kept);
  }
  // Reached without -o only when neither --order nor --program was given, so the list shows the
  // file as read.
  if (out.empty()) {
    List(t);
    return kOk;
  }
  // A write failure counts as bad input (exit 1), as the help text below states for an unwritable
  // OUT.
  if (const FsError e = WriteFileAtomically(out, WriteArrangedToolpath(t)))
    return Fail(kBadInput, "cannot write '" + out + "': " + e.description);
  std::printf("%s: %zu operations written\n", out.c_str(), t.operations.size());
  return kOk;
}

// Registered through the macro when the program starts, so the command needs no entry elsewhere.
ZK_CLI_COMMAND({"arrange", "list, reorder or leave out the operations of a toolpath file",
                "usage: zelkora-cli arrange FILE.pst\n"
                "       zelkora-cli arrange FILE.pst -o OUT.pst [--order N,M,...] [--program N]\n\n"
                "Splits the toolpath FILE into its operations as Modify/Arrange does. Without\n"
                "-o it lists them, one a line: number, label (kind and place in the file),\n"
                "offset number, generator register, feed, electrolyte, home point and\n"
                "comment. With -o it writes them back to OUT: in the order --order gives\n"
                "(operations it leaves out are dropped), with the program number --program\n"
                "gives; each header becomes 10, or 14 when its offset number is the one before\n"
                "it. A file written with decimal commas is read with points.\n"
                "Exit status: 0 listed or written, 1 unreadable, empty or damaged input or an\n"
                "unwritable OUT, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
