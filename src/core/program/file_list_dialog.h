#pragma once
// The file list (frmFiles): the drawings of the geometry folder in columns
// of name, date and time, the chosen one's picture, a name box, the folder
// with "Change", and the program number. Open shows it to pick a drawing
// that is there, Save As to give a name; its pop-up renames or deletes a
// drawing with its toolpath and picture. The rules of which files count,
// renaming and deleting are file_browser's; this class only turns them into
// a dialog and back.

#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "commands/command.h"

namespace zk {

class Application;
class Controller;

namespace filelistdlg {
inline constexpr const char* kForm = "frmFiles";
inline constexpr const char* kList = "lvwFiles";
inline constexpr const char* kNameBox = "txtFilename";
inline constexpr const char* kProgramBox = "txtProgNo";
inline constexpr const char* kFolder = "txtFolder";
inline constexpr const char* kChange = "cmdChange";
inline constexpr const char* kPicture = "picBMP";
inline constexpr const char* kRename = "mnuRename";
inline constexpr const char* kDelete = "mnuDelete";
inline constexpr const char* kCancelEntry = "mnuCancel";
// The column headers, in order: "Files", "Date", "Time".
inline constexpr const char* kColumns[] = {"colFiles", "colDate", "colTime"};
// The small dialog Rename asks the new name in.
inline constexpr const char* kRenameForm = "frmRename";
inline constexpr const char* kRenameBox = "txtRename";
}  // namespace filelistdlg

enum class FileListMode { Open, Save };

// A row: the name shown (a .geo drawing without its extension, a .zkr one
// with it, so both kinds keep the names they have on disk), the file, and
// the date ("YYYY-MM-DD") and time ("hh:mm") it was last written.
struct FileListRow {
  std::string name, file, date, time;
};

class FileListDialog final : public Command {
 public:
  explicit FileListDialog(Application& app);

  // Opens on the geometry folder: orphan thumbnails go, the rows are read,
  // the current drawing's name is in the box and chosen when it is listed.
  void open(Controller& c, FileListMode mode);
  bool isOpen() const { return open_; }
  const std::vector<FileListRow>& rows() const { return rows_; }

  void onDialog(Controller& c, const std::vector<double>& values) override;
  bool onDialogCancel(Controller& c) override;
  void onDialogButton(Controller& c, DialogModel& model, const std::string& name) override;
  void onDialogChoice(Controller& c, DialogModel& model, const std::string& name) override;

 private:
  void readFolder();
  void sortRows();
  void choose(int row);
  int rowNamed(const std::string& name) const;
  DialogModel shown() const;
  void reshow(Controller& c);
  // Keeps what the user typed in the boxes before the model is rebuilt.
  void keepTyped(const DialogModel& model);
  void saveProgramNumber();
  bool accept(Controller& c);
  void startRename(Controller& c);
  void finishRename(Controller& c, const DialogModel& model);
  void deleteChosen();
  void changeFolder();

  Application& app_;
  FileListMode mode_ = FileListMode::Open;
  bool open_ = false;
  bool renaming_ = false;
  std::string folder_;
  std::vector<FileListRow> rows_;
  int sortColumn_ = 0;
  bool descending_ = false;
  int selected_ = -1;
  std::string name_;         // the name box
  std::string programNumber_, programNumberRead_;
};

}  // namespace zk
