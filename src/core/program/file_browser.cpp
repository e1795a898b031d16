/*
 * Holds the window-free rules behind the thumbnail browser and the file list: which folder entries
 * are drawings, paging through them, cell captions, and renaming or deleting a drawing together
 * with its toolpath files and thumbnail. FileBrowser reads both orders of a folder at once and
 * keeps one position, `next_`, which nextPage advances and wraps; setSorted and rescan put it back
 * at the start. RenameDrawing works out every target name and checks them all before it moves any
 * file. DeleteFromBrowser asks through the host, uses MoveToTrash (a freedesktop-style files/ and
 * info/ pair) and, when the trash refuses the drawing, asks again before removing everything for
 * good.
 */
#include "program/file_browser.h"

#include <algorithm>
#include <filesystem>

#include <cstdlib>
#include <ctime>

#include "base/host.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "program/thumbnail.h"

namespace zk {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultColumns = 6, kDefaultRows = 4, kMinColumns = 4, kMinRows = 3;
// Caption limits used by BrowseCaption: a blank is inserted after character 14 of names longer
// than 15, and names longer than 31 are cut to 28 characters plus "...".
constexpr size_t kWrapAfter = 14, kWrapFrom = 15, kCutFrom = 31, kCutTo = 28;

bool EndsWithNoCase(const std::string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  // A string shorter than the tail is never a match, so ".zkr" itself counts but "zkr" does not.
  return s.size() >= n && ini::EqualNoCase(std::string_view(s).substr(s.size() - n), tail);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// A file of that name in the folder other than `self`, whatever its case.
bool TakenBy(const std::string& folder, const std::string& name, const std::string& self) {
  // The match ignores case. The name counts as free only when the file found is `self`, so
  // renaming "a.geo" to "A.geo" passes. With an empty `self`, or when equivalence cannot be
  // checked, any file found counts as taken.
  const std::string found = FindFileNoCase(folder, name);
  if (found.empty()) return false;
  std::error_code ec;
  return self.empty() || !fs::equivalent(found, self, ec);
}

}  // namespace

BrowsePage BrowsePageOf(int iconsX, int iconsY) {
  BrowsePage p;
  // 0 picks the default; any other value is raised to the minimum: iconsX 2 gives 4 columns, 8
  // gives 8, and a negative value gives 4.
  p.columns = iconsX == 0 ? kDefaultColumns : std::max(iconsX, kMinColumns);
  p.rows = iconsY == 0 ? kDefaultRows : std::max(iconsY, kMinRows);
  return p;
}

std::string BrowseCaption(const std::string& fileName) {
  // The last four characters are dropped on the assumption that they are ".zkr" or ".geo"; names
  // shorter than 4 characters stay whole.
  std::string s = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
  // Example: "abcdefghijklmnopq" (17 characters, no blank in the first 14) becomes "abcdefghijklmn
  // opq". The check uses the length after the extension is removed.
  if (s.size() > kWrapFrom && s.substr(0, kWrapAfter).find(' ') == std::string::npos) s.insert(kWrapAfter, " ");
  // The cut happens after the blank is inserted, so the result is at most 31 characters long.
  if (s.size() > kCutFrom) s = s.substr(0, kCutTo) + "...";
  return s;
}

std::vector<std::string> ListDrawings(const std::string& folder, bool sorted) {
  std::vector<std::string> names;
  std::error_code ec;
  // Any error, including a missing folder, ends the listing and keeps whatever was gathered, which
  // may be nothing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    if (EndsWithNoCase(name, ".zkr") || EndsWithNoCase(name, ".geo")) names.push_back(name);
  }
  if (sorted)
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const std::string la = Lower(a), lb = Lower(b);
      return la != lb ? la < lb : a < b;
    });
  return names;
}

FileBrowser::FileBrowser(std::string folder, BrowsePage page, bool sorted)
    : folder_(std::move(folder)), page_(page), sorted_(sorted) {
  rescan();
}

void FileBrowser::rescan() {
  // Both orders are read together, so switching the order in setSorted needs no new read of the
  // folder.
  inOrder_ = ListDrawings(folder_, false);
  byName_ = ListDrawings(folder_, true);
  next_ = 0;
}

void FileBrowser::setSorted(bool sorted) {
  sorted_ = sorted;
  next_ = 0;
}

std::vector<std::string> FileBrowser::nextPage() {
  const std::vector<std::string>& all = names();
  std::vector<std::string> page;
  if (all.empty()) return page;
  // A position at or past the end starts again at the first name.
  if (next_ >= all.size()) next_ = 0;
  while (page.size() < static_cast<size_t>(page_.cells()) && next_ < all.size()) page.push_back(all[next_++]);
  if (next_ >= all.size()) next_ = 0;
  return page;
}

bool DrawingNameAllowed(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::vector<std::string> DrawingFiles(const std::string& folder, const std::string& toolpathFolder,
                                      const std::string& fileName) {
  std::vector<std::string> out;
  // If the drawing itself is not found, nothing is returned, and toolpaths or a thumbnail of that
  // stem are not looked for.
  const std::string drawing = FindFileNoCase(folder, fileName);
  if (drawing.empty()) return out;
  out.push_back(drawing);
  const std::string stem = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
  const bool zkr = EndsWithNoCase(fileName, ".zkr");
  // Toolpaths are found in the toolpath folder under the drawing's stem, ignoring case.
  for (const char* ext : zkr ? std::vector<const char*>{".lnk", ".cnk"} : std::vector<const char*>{".pst"}) {
    const std::string toolpath = FindFileNoCase(toolpathFolder, stem + ext);
    if (!toolpath.empty()) out.push_back(toolpath);
  }
  const std::string thumbnail = FindThumbnail(drawing, "");
  if (!thumbnail.empty()) out.push_back(thumbnail);
  return out;
}

RenameResult RenameDrawing(const std::string& folder, const std::string& toolpathFolder, const std::string& oldName,
                           const std::string& newName) {
  // A .zkr drawing is named with its extension and keeps it; its toolpaths
  // are the .lnk and .cnk files, a .geo drawing's the .pst.
  const bool zkr = EndsWithNoCase(oldName, ".zkr");
  // A .geo drawing arrives without its extension and is used whole as the stem.
  const std::string oldStem = zkr ? oldName.substr(0, oldName.size() - 4) : oldName;
  // For a .zkr drawing, a new name with or without ".zkr" gives the same stem: "b.zkr" and "b"
  // both give "b".
  const std::string newStem = zkr && EndsWithNoCase(newName, ".zkr") ? newName.substr(0, newName.size() - 4) : newName;
  if (!DrawingNameAllowed(newName) || !DrawingNameAllowed(newStem)) return RenameResult::BadName;
  const std::string drawing = FindFileNoCase(folder, oldStem + (zkr ? ".zkr" : ".geo"));
  if (drawing.empty()) return RenameResult::Failed;
  // The new drawing keeps the extension as it is spelled on disk, so "A.ZKR" renamed to "b"
  // becomes "b.ZKR".
  const std::string newDrawing = JoinPath(folder, newStem + ExtensionOf(drawing));

  struct Move {
    std::string from, to;
  };
  std::vector<Move> others;
  for (const char* ext : zkr ? std::vector<const char*>{".lnk", ".cnk"} : std::vector<const char*>{".pst"}) {
    const std::string toolpath = FindFileNoCase(toolpathFolder, oldStem + ext);
    // A toolpath that does not exist still gets a move with an empty source. Its target is then
    // checked with no `self`, so a stray "b.pst" blocks renaming "a" to "b" even when "a.pst" does
    // not exist.
    others.push_back({toolpath, JoinPath(toolpathFolder, newStem + (toolpath.empty() ? ext : ExtensionOf(toolpath)))});
  }
  const std::string thumbnail = FindThumbnail(drawing, "");
  // An existing thumbnail keeps its own folder and extension and takes the title that
  // ThumbnailPath gives the new drawing. When there is none, that ThumbnailPath is only checked
  // for being free.
  others.push_back({thumbnail, thumbnail.empty() ? ThumbnailPath(newDrawing, "")
                                                 : JoinPath(FolderOf(thumbnail), FileTitleOf(ThumbnailPath(newDrawing, "")) +
                                                                                     ExtensionOf(thumbnail))});
  // Every new name first: a rename that stopped half-way would part a
  // drawing from its toolpath or picture, or overwrite another drawing's.
  const auto taken = [](const Move& m) {
    return TakenBy(FolderOf(m.to), fs::path(m.to).filename().string(), m.from);
  };
  // If any target is taken, InUse is returned before any file has moved.
  if (taken({drawing, newDrawing}) || std::any_of(others.begin(), others.end(), taken)) return RenameResult::InUse;

  std::error_code ec;
  fs::rename(drawing, newDrawing, ec);
  // Only the drawing's own move can produce Failed. The companion moves below reuse `ec`, and
  // their errors do not change the Done result.
  if (ec) return RenameResult::Failed;
  for (const Move& m : others)
    if (!m.from.empty()) fs::rename(m.from, m.to, ec);
  return RenameResult::Done;
}

std::string UserTrashFolder() {
  // A set but empty variable is skipped. If neither variable is set, the result is empty, and
  // MoveToTrash refuses at once.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return JoinPath(data, "Trash");
  if (const char* home = std::getenv("HOME"); home && *home) return JoinPath(JoinPath(home, ".local/share"), "Trash");
  return {};
}

bool MoveToTrash(const std::string& path, const std::string& trashRoot) {
  if (trashRoot.empty()) return false;
  std::error_code ec;
  const fs::path files = fs::path(trashRoot) / "files", info = fs::path(trashRoot) / "info";
  fs::create_directories(files, ec);
  fs::create_directories(info, ec);
  // The file stays where it is unless the files/ and info/ folders could be made.
  if (ec) return false;
  const std::string base = fs::path(path).filename().string();
  std::string name = base;
  // The name is chosen so that the pair is free in both folders: if "a.geo" is taken, the tries
  // are "a.geo.2", "a.geo.3" and so on.
  for (int n = 2; fs::exists(files / name, ec) || fs::exists(info / (name + ".trashinfo"), ec); ++n)
    name = base + "." + std::to_string(n);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
  const fs::path infoFile = info / (name + ".trashinfo");
  {
    FILE* f = std::fopen(infoFile.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", fs::absolute(path, ec).c_str(), when);
    std::fclose(f);
  }
  fs::rename(path, files / name, ec);
  if (ec) fs::remove(infoFile, ec);
  // Success needs both a rename without error and the source being gone; a rename across
  // filesystems fails here.
  return !ec && !fs::exists(path);
}

DeleteOutcome DeleteFromBrowser(Host& host, const MessageTable& texts, const std::string& folder,
                                const std::string& toolpathFolder, const std::string& fileName,
                                const std::string& trashRoot) {
  const int answer = host.messageBox(texts(msg::DeleteFileTitle) + " [" + JoinPath(folder, fileName) + "]",
                                     texts(msg::RecycleTitle), mb::YesNoCancel);
  // No keeps the files; any answer other than Yes or No, such as Cancel, gives Cancelled.
  if (answer == mb::AnsNo) return DeleteOutcome::Kept;
  if (answer != mb::AnsYes) return DeleteOutcome::Cancelled;
  const std::vector<std::string> files = DrawingFiles(folder, toolpathFolder, fileName);
  // A drawing that is no longer there is reported as Kept.
  if (files.empty()) return DeleteOutcome::Kept;
  std::error_code ec;
  const auto isThumbnail = [](const std::string& p) {
    return EndsWithNoCase(p, ".tmb") || EndsWithNoCase(p, ".cdi");
  };
  // The drawing goes to the trash first. Only if the trash refuses it is the second question
  // asked, and Yes to that removes every listed file for good, toolpaths included.
  if (!MoveToTrash(files[0], trashRoot)) {
    if (host.messageBox(texts(msg::PermanentlyRemove) + fileName + texts(msg::PermanentlyRemoveEnd),
                        texts(msg::DeleteFileTitle), mb::YesNo) != mb::AnsYes)
      return DeleteOutcome::Kept;
    for (const std::string& f : files) fs::remove(f, ec);
    return DeleteOutcome::Deleted;
  }
  // A toolpath the trash cannot take stays: it was not asked about.
  for (size_t i = 1; i < files.size(); ++i)
    isThumbnail(files[i]) ? static_cast<void>(fs::remove(files[i], ec)) : static_cast<void>(MoveToTrash(files[i], trashRoot));
  return DeleteOutcome::Deleted;
}

}  // namespace zk
