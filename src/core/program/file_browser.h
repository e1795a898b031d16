#pragma once
// The thumbnail browser's and the file list's rules, apart from any window:
// which files of a folder are drawings, the pages of thumbnails, the cell
// captions, and renaming a drawing with its thumbnail and toolpath only when
// none of the new names is taken.

#include <string>
#include <vector>

namespace zk {

// BrowseIconsX / BrowseIconsY as the page uses them: missing or 0 gives 6 x 4,
// fewer than 4 columns or 3 rows are raised to that.
struct BrowsePage {
  int columns = 6, rows = 4;
  int cells() const { return columns * rows; }
};
BrowsePage BrowsePageOf(int iconsX, int iconsY);

// A cell's caption: the name without its four-character extension; a name
// of more than 15 characters with no blank among its first 14 gets one after
// the 14th so it wraps; past 31 characters it is cut to 28 and "..." added.
std::string BrowseCaption(const std::string& fileName);

// The drawings of a folder: every file whose name ends in .zkr or .geo,
// ignoring case, in directory order or sorted by name.
std::vector<std::string> ListDrawings(const std::string& folder, bool sorted);

class FileBrowser {
 public:
  FileBrowser(std::string folder, BrowsePage page, bool sorted);

  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& names() const { return sorted_ ? byName_ : inOrder_; }
  bool sorted() const { return sorted_; }
  // "&Sort": the other order, from its first page.
  void setSorted(bool sorted);
  // Reads the folder again and starts at the first name.
  void rescan();

  // The names of the next page, from the current position; the position
  // moves past them and wraps to the first name after the last.
  std::vector<std::string> nextPage();
  // "Next" is offered only when the folder holds more than one page.
  bool nextEnabled() const { return names().size() > static_cast<size_t>(page_.cells()); }

 private:
  std::string folder_;
  BrowsePage page_;
  bool sorted_;
  std::vector<std::string> inOrder_, byName_;
  size_t next_ = 0;
};

// Checks a name typed for a drawing: not empty, not "." or "..", none of
// \ / : * ? " < > |. The characters refused, for the message.
bool DrawingNameAllowed(const std::string& name);
inline constexpr const char* kRefusedNameCharacters = "\\ / : * ? \" < > |";

enum class RenameResult { Done, BadName, InUse, Failed };

// Renames a drawing of `folder` with its thumbnail and its toolpaths in
// `toolpathFolder`: `oldName` without extension is a .geo drawing with its
// .pst, with ".zkr" a .zkr drawing with its .lnk and .cnk, which keeps that
// extension. Every new name is checked first; when any of them is
// taken (ignoring case, as the drawing's own disk may) nothing is renamed.
RenameResult RenameDrawing(const std::string& folder, const std::string& toolpathFolder, const std::string& oldName,
                           const std::string& newName);

// The files that go with a drawing: the drawing itself, its toolpaths (.pst
// for a .geo; .lnk and .cnk for a .zkr) and its thumbnail, those that exist.
std::vector<std::string> DrawingFiles(const std::string& folder, const std::string& toolpathFolder,
                                      const std::string& fileName);

class Host;
class MessageTable;

// Moves a file to the desktop's trash (the freedesktop layout under
// `trashRoot`: files/ and info/). False when it cannot, e.g. from another
// disk, and the file stays where it was.
bool MoveToTrash(const std::string& path, const std::string& trashRoot);
// The user's trash folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::string UserTrashFolder();

enum class DeleteOutcome { Deleted, Kept, Cancelled };

// The browser's Delete: asks (Yes/No/Cancel); Yes moves the drawing and its
// toolpaths to the trash and deletes its thumbnail; No keeps everything.
// Where the trash cannot take the drawing, asks again before deleting for good.
DeleteOutcome DeleteFromBrowser(Host& host, const MessageTable& texts, const std::string& folder,
                                const std::string& toolpathFolder, const std::string& fileName,
                                const std::string& trashRoot);

}  // namespace zk
