// zelkora-cli post IN.pst -o OUT.nc: a toolpath file turned into the NC
// program of one dialect; --list-dialects names the dialects there are.

#include <cstdio>
#include <string>
#include <vector>

#include "base/environment.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "post/post_dialect.h"
#include "post/toolpath_post.h"

#ifndef ZK_SHIPPED_POSTS_DIR
// An empty shipped-posts folder is the default when the build defines none.
#define ZK_SHIPPED_POSTS_DIR ""
#endif

namespace zk::cli {
namespace {

// Builds the search folders from the process environment plus the shipped folder. Listing and
// loading both use it, so --list-dialects shows the same dialects --dialect can find.
std::vector<std::string> Folders() { return DialectFolders(Environment::FromProcess(), ZK_SHIPPED_POSTS_DIR); }

// Loads each found dialect file from its own folder alone. Its line shows either the dialect's
// description or the text of its load error, so a broken dialect is still listed. Always returns
// kOk.
int ListDialects() {
  const MessageTable texts;
  for (const DialectFile& f : FindDialectFiles(Folders())) {
    const DialectRead r = LoadDialect({FolderOf(f.path)}, f.name);
    const std::string about = r.dialect ? r.dialect->description : DialectErrorText(texts, *r.error);
    std::printf("%s  %s\n", f.name.c_str(), about.c_str());
  }
  return kOk;
}

int Run(const std::vector<std::string>& args) {
  // dialectName starts at the default, so without --dialect the default dialect is posted.
  std::string in, out, dialectName(kDefaultDialectName);
  bool list = false, dialectGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--list-dialects") {
      list = true;
    } else if (a == "-o" || a == "--dialect") {
      if (i + 1 >= args.size()) return Fail(kUsage, a + " needs a value (see zelkora-cli post --help)");
      (a == "-o" ? out : dialectName) = args[++i];
      // Because dialectName is never empty, this flag is the only way to know --dialect was
      // actually given.
      if (a == "--dialect") dialectGiven = true;
    } else if (a.rfind("-", 0) == 0) {
      return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli post --help)");
    } else if (in.empty()) {
      in = a;
    } else {
      return Fail(kUsage, "post takes one toolpath file (see zelkora-cli post --help)");
    }
  }
  // --list-dialects must be given alone. Combined with a file, -o or --dialect, it is a usage
  // error rather than silently ignoring them.
  if (list && (!in.empty() || !out.empty() || dialectGiven))
    return Fail(kUsage, "--list-dialects posts nothing: give it alone (see zelkora-cli post --help)");
  if (list) return ListDialects();
  if (in.empty()) return Fail(kUsage, "post needs a toolpath file IN.pst (see zelkora-cli post --help)");
  if (out.empty()) return Fail(kUsage, "post needs -o OUT.nc (see zelkora-cli post --help)");

  const MessageTable texts;
  bool present = false;
  // The present flag separates a name that matches no file, which gets the hint to list dialects,
  // from a file that exists but fails to load, which gets its error text.
  const DialectRead dialect = LoadDialect(Folders(), dialectName, &present);
  if (!present) return Fail(kBadInput, texts(msg::PostNoDialect) + dialectName + " (zelkora-cli post --list-dialects)");
  if (!dialect.dialect) return Fail(kBadInput, DialectErrorText(texts, *dialect.error));

  std::string text;
  if (const FsError e = ReadWholeFile(in, text)) return Fail(kBadInput, in + ": " + e.description);
  const PostResult r = PostToolpath(text, *dialect.dialect);
  // The post result is checked before anything is written, so a failed post leaves an existing OUT
  // untouched.
  if (r.error) return Fail(kBadInput, in + ": " + PostErrorText(texts, *r.error) + "; " + out + " not written");
  if (const FsError e = WriteFileAtomically(out, r.program)) return Fail(kBadInput, out + ": " + e.description);
  std::printf("%s: %d operations, %d moves (%s)\n", out.c_str(), r.report.operations, r.report.motionBlocks,
              dialect.dialect->name.c_str());
  // The summary of records written as comments is printed only when there is something to report.
  const std::string commented = PostReportText(texts, r.report);
  if (!commented.empty()) std::printf("%s\n", commented.c_str());
  return kOk;
}

ZK_CLI_COMMAND({"post", "turn a toolpath file into an NC program",
                "usage: zelkora-cli post IN.pst -o OUT.nc [--dialect NAME]\n"
                "       zelkora-cli post --list-dialects\n\n"
                "Posts the toolpath file IN to the NC program OUT in the dialect NAME\n"
                "[iso]. A dialect is an INI file NAME.ini; they are looked for in \"posts\"\n"
                "beside the per-user settings (ZELKORA_HOME/posts when that is set), then\n"
                "in the program's data/posts. A user's file hides a shipped one of the same\n"
                "name. --list-dialects prints one dialect a line: its name, then what it\n"
                "writes; the default comes first.\n\n"
                "Records the post does not know are written as comments and counted on\n"
                "stdout. A damaged record, a move before the operation header or an arc\n"
                "whose centre is not equally far from its ends stops the post with the\n"
                "line, and OUT is not written.\n\n"
                "Exit status: 0 written, 1 unreadable input, unknown or broken dialect,\n"
                "or a toolpath that cannot be posted, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
