/*
 * Runs the File Open and Save As list: one row per drawing in the geometry folder with its date
 * and time, sortable by clicking a column header, the chosen drawing's thumbnail, a name box, a
 * program number, a pop-up menu with Rename and Delete, and a button to change the folder. The
 * rows, the selection, the typed name and the sort order live in the object. Each handler first
 * copies the typed text back with keepTyped, then changes that state and redraws from shown().
 * Rename opens a second form with `renaming_` set, so OK and Cancel go to the rename path until
 * the list is shown again. OK goes through accept, which opens or saves through Application, and
 * the program number is written back only when it changed.
 */
#include "program/file_list_dialog.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "base/host.h"
#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "base/settings.h"
#include "commands/controller.h"
#include "files/file_system.h"
#include "program/application.h"
#include "program/file_browser.h"
#include "program/thumbnail.h"

namespace zk {

namespace {

namespace fs = std::filesystem;
using namespace filelistdlg;

bool EndsWithNoCase(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && ini::EqualNoCase(std::string_view(s).substr(s.size() - tail.size()), tail);
}

bool IsZkr(const std::string& name) { return EndsWithNoCase(name, ".zkr"); }

// A .zkr drawing is listed with its extension, so it keeps its own name and
// is told apart from a .geo drawing of the same title.
std::string ShownName(const std::string& file) { return IsZkr(file) ? file : FileTitleOf(file); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// If the time cannot be read, `date` and `time` are left as they were. The file clock is converted
// to the system clock and then to local time. Year-month-day and 24-hour "HH:MM" are used so that
// comparing the strings orders them in time.
void Stamp(const fs::path& path, std::string& date, std::string& time) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  if (ec) return;
  const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
  const std::time_t t = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  date = text;
  std::strftime(text, sizeof text, "%H:%M", &tm);
  time = text;
}

std::vector<FileListRow> ReadRows(const std::string& folder) {
  std::vector<FileListRow> rows;
  // The rows arrive in ListDrawings' name order; sortRows later puts them in the chosen column's
  // order.
  for (const std::string& file : ListDrawings(folder, true)) {
    FileListRow r;
    r.file = file;
    r.name = ShownName(file);
    Stamp(fs::path(JoinPath(folder, file)), r.date, r.time);
    rows.push_back(std::move(r));
  }
  return rows;
}

// A menu entry's text as a caption: "Save &As..." is "Save As".
std::string CaptionOf(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

FileListDialog::FileListDialog(Application& app) : Command(Info(0, kForm, 0, PickKind::None)), app_(app) {}

void FileListDialog::open(Controller& c, FileListMode mode) {
  // Each open starts by name, ascending, out of rename mode, in the application's current geometry
  // folder.
  mode_ = mode;
  renaming_ = false;
  folder_ = app_.folders.geometry;
  sortColumn_ = 0;
  descending_ = false;
  const std::string current = FileNameOf(app_.fileName());
  // The name box starts with the current drawing's shown name, or the new-file text when no
  // drawing has a file.
  name_ = current.empty() ? app_.texts(msg::NewFileName) : ShownName(current);
  programNumberRead_.clear();
  if (app_.ini)
    if (std::optional<std::string> prog = app_.ini->find("ToolPathWire", "ProgNo")) programNumberRead_ = *prog;
  programNumber_ = programNumberRead_;
  readFolder();
  open_ = true;
  c.openDialog(shown(), *this);
}

void FileListDialog::readFolder() {
  // Orphan thumbnails are removed before listing. After sorting, the selection is looked up by the
  // typed name, so a new folder or a renamed file is found again.
  RemoveOrphanThumbnails(folder_);
  rows_ = ReadRows(folder_);
  sortRows();
  selected_ = rowNamed(name_);
}

void FileListDialog::sortRows() {
  // The selected row is remembered by file rather than by index, because sorting moves it.
  const std::string chosen = selected_ >= 0 && static_cast<size_t>(selected_) < rows_.size()
                                 ? rows_[static_cast<size_t>(selected_)].file
                                 : std::string();
  const int column = sortColumn_;
  const auto key = [column](const FileListRow& r) {
    // Column 0 sorts by lowercased name, 1 by date and time, and 2 by time of day alone. All keys
    // are strings, and the stamp formats make string order match time order.
    return column == 1 ? r.date + " " + r.time : column == 2 ? r.time : Lower(r.name);
  };
  std::stable_sort(rows_.begin(), rows_.end(), [&](const FileListRow& a, const FileListRow& b) {
    const std::string ka = key(a), kb = key(b);
    // Equal keys fall back to lowercased name, always ascending, whatever the direction.
    if (ka != kb) return descending_ ? kb < ka : ka < kb;
    return Lower(a.name) < Lower(b.name);
  });
  selected_ = -1;
  // A selection whose file is no longer listed ends as -1.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!chosen.empty() && rows_[i].file == chosen) selected_ = static_cast<int>(i);
}

int FileListDialog::rowNamed(const std::string& name) const {
  // An exact match is preferred; only then is case ignored, so typing "Part" picks "Part" over
  // "part" when both are listed.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (ini::EqualNoCase(rows_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void FileListDialog::choose(int row) {
  // An out-of-range row clears the selection but leaves the typed name as it is.
  selected_ = row >= 0 && static_cast<size_t>(row) < rows_.size() ? row : -1;
  if (selected_ >= 0) name_ = rows_[static_cast<size_t>(selected_)].name;
}

DialogModel FileListDialog::shown() const {
  const MessageTable& t = app_.texts;
  DialogModel m;
  m.form = kForm;
  m.caption = CaptionOf(t(mode_ == FileListMode::Open ? msg::BrowseOpen : msg::SaveAsMenu));
  DialogChoice list;
  list.name = kList;
  list.listBox = true;
  // Each item is name, date and time separated by tabs; onDialogChoice reads the name back up to
  // the first tab.
  for (const FileListRow& r : rows_) list.items.push_back(r.name + "\t" + r.date + "\t" + r.time);
  list.selected = selected_;
  list.text = selected_ >= 0 ? list.items[static_cast<size_t>(selected_)] : std::string();
  m.choices.push_back(list);

  const int headers[] = {msg::FileListFiles, msg::FileListDate, msg::FileListTime};
  for (int i = 0; i < 3; ++i) {
    DialogButton header(kColumns[i], t(headers[i]));
    header.headerOf = kList;
    m.buttons.push_back(header);
  }
  for (const auto& [name, text] : {std::pair{kRename, msg::RenameEntry}, std::pair{kDelete, msg::Delete},
                                   std::pair{kCancelEntry, msg::CancelCaption}}) {
    // Rename and Delete are enabled only while a row is selected; the pop-up's Cancel is always
    // enabled.
    DialogButton entry(name, t(text), selected_ >= 0 || name == std::string(kCancelEntry));
    entry.popupOf = kList;
    m.buttons.push_back(entry);
  }
  m.buttons.push_back({kChange, t(msg::ChangeWord)});

  DialogPicture picture;
  picture.name = kPicture;
  // With no selection, or no thumbnail for the selected drawing, ThumbnailPicture receives an
  // empty path.
  const std::string thumbnail =
      selected_ >= 0 ? FindThumbnail(JoinPath(folder_, rows_[static_cast<size_t>(selected_)].file),
                                     app_.location.programFolder)
                     : std::string();
  picture.pixels = ThumbnailPicture(thumbnail);
  m.pictures.push_back(picture);

  m.fields.push_back({kFolder, t(msg::OptionsFolderTab), folder_, true, {}, true});
  // The name box is editable only when saving. keepTyped reads it only while it is enabled, so
  // when opening, the name comes from the row clicked.
  DialogField name(kNameBox, t(msg::FilenameLabel), name_, mode_ == FileListMode::Save);
  name.enterIsOk = true;
  m.fields.push_back(name);
  m.fields.push_back({kProgramBox, t(msg::ProgramNoLabel), programNumber_});

  m.rows.push_back({{kList, kPicture}, {}});
  m.rows.push_back({{kFolder, kChange}, {}});
  m.focus = mode_ == FileListMode::Save ? kNameBox : "cmdOK";
  m.escIsCancel = true;
  return m;
}

void FileListDialog::keepTyped(const DialogModel& model) {
  // Models of another form, such as the rename box, are not read back into the list's state.
  if (model.form != kForm) return;
  if (const DialogField* f = model.field(kNameBox); f && f->enabled) name_ = f->text;
  if (const DialogField* f = model.field(kProgramBox)) programNumber_ = f->text;
}

void FileListDialog::reshow(Controller& c) {
  c.showDialog(shown(), *this);
}

void FileListDialog::saveProgramNumber() {
  // After a write, the read value is updated too, so a second close writes nothing.
  if (app_.ini && programNumber_ != programNumberRead_) app_.ini->write("ToolPathWire", "ProgNo", programNumber_);
  programNumberRead_ = programNumber_;
}

void FileListDialog::onDialogChoice(Controller& c, DialogModel& model, const std::string& name) {
  if (name != kList) return;
  keepTyped(model);
  const DialogChoice* list = model.choice(kList);
  if (!list) return;
  // A script names the row by its name alone.
  int row = list->selected;
  // With no index given, the row is looked up by the text before the first tab, so "part" and
  // "part\t…" both work.
  if (row < 0) row = rowNamed(list->text.substr(0, list->text.find('\t')));
  choose(row);
  reshow(c);
}

void FileListDialog::onDialogButton(Controller& c, DialogModel& model, const std::string& name) {
  keepTyped(model);
  for (int i = 0; i < 3; ++i) {
    if (name != kColumns[i]) continue;
    // The same header again turns the order round; another sorts upwards.
    descending_ = sortColumn_ == i ? !descending_ : false;
    sortColumn_ = i;
    sortRows();
    reshow(c);
    return;
  }
  if (name == kRename) {
    // No redraw here: startRename opens its own form in place of the list.
    if (selected_ >= 0) startRename(c);
    return;
  }
  if (name == kDelete) {
    if (selected_ >= 0) deleteChosen();
  } else if (name == kChange) {
    changeFolder();
  } else if (name != kCancelEntry) {
    return;
  }
  reshow(c);
}

void FileListDialog::onDialog(Controller& c, const std::vector<double>&) {
  // While the rename box is up, OK belongs to it and not to the list.
  if (renaming_) {
    finishRename(c, c.dialog());
    return;
  }
  keepTyped(c.dialog());
  // When accept refuses, the list opens again with the typed name and program number kept.
  if (!accept(c)) c.openDialog(shown(), *this);
}

bool FileListDialog::onDialogCancel(Controller& c) {
  // Cancelling the rename returns to the list instead of closing the dialog.
  if (renaming_) {
    renaming_ = false;
    c.openDialog(shown(), *this);
    return true;
  }
  keepTyped(c.dialog());
  saveProgramNumber();
  open_ = false;
  return true;  // a command waiting for a pick keeps waiting
}

bool FileListDialog::accept(Controller&) {
  const MessageTable& t = app_.texts;
  const std::string name = name_;
  // The name is checked before it is looked up, so a name containing a path separator never
  // reaches JoinPath.
  if (!DrawingNameAllowed(name)) {
    app_.host.messageBox(t(msg::FileNameBadCharacters) + "\n" + kRefusedNameCharacters, t(msg::NameErrorTitle),
                         mb::Ok + mb::Exclamation);
    return false;
  }
  const int row = rowNamed(name);
  // Open needs a listed drawing; Save also accepts a new name.
  if (mode_ == FileListMode::Open && row < 0) {
    app_.host.messageBox(t(msg::FileOpenBracket) + name + t(msg::NotFound), t(msg::FilenameErrorTitle),
                         mb::Ok + mb::Exclamation);
    return false;
  }
  // The program number is saved and the dialog is marked closed before the application opens or
  // saves the file.
  saveProgramNumber();
  open_ = false;
  // A listed drawing keeps its own file; a new name is a .geo drawing
  // unless it says .zkr.
  const std::string file = row >= 0                                            ? rows_[static_cast<size_t>(row)].file
                           : IsZkr(name) || EndsWithNoCase(name, ".geo") ? name
                                                                             : name + ".geo";
  // Example: "part" not listed becomes "part.geo", "x.ZKR" is kept as typed, and a listed "Part"
  // uses its row's own file.
  const std::string path = JoinPath(folder_, file);
  if (mode_ == FileListMode::Open)
    app_.fileOpen(path);
  else
    app_.fileSaveAs(path);
  return true;
}

void FileListDialog::startRename(Controller& c) {
  const MessageTable& t = app_.texts;
  DialogModel m;
  m.form = kRenameForm;
  m.caption = t(msg::RenameEntry);
  // The box starts with the row's shown name, which for a .zkr drawing includes ".zkr".
  DialogField box(kRenameBox, t(msg::FilenameLabel), rows_[static_cast<size_t>(selected_)].name);
  box.enterIsOk = true;
  m.fields.push_back(box);
  m.escIsCancel = true;  // back to the list
  // The flag is set before the form opens so that its OK or Cancel reaches finishRename or the
  // list.
  renaming_ = true;
  c.openDialog(m, *this);
}

void FileListDialog::finishRename(Controller& c, const DialogModel& model) {
  // The flag is cleared first, so every outcome below ends back on the list.
  renaming_ = false;
  const DialogField* box = model.field(kRenameBox);
  const std::string newName = box ? box->text : std::string();
  const FileListRow old = rows_[static_cast<size_t>(selected_)];
  const MessageTable& t = app_.texts;
  // An unchanged name renames nothing and just returns to the list.
  if (newName != old.name) {
    switch (RenameDrawing(folder_, app_.folders.toolpath, old.name, newName)) {
      case RenameResult::Done:
        // Old "a.zkr" renamed to a typed "b" gives "b.zkr", so that rowNamed finds the renamed row
        // after readFolder.
        name_ = IsZkr(old.file) && !IsZkr(newName) ? newName + ".zkr" : newName;
        readFolder();
        break;
      case RenameResult::BadName:
        app_.host.messageBox(t(msg::FileNameBadCharacters) + "\n" + kRefusedNameCharacters, t(msg::NameErrorTitle),
                             mb::Ok + mb::Exclamation);
        break;
      case RenameResult::InUse:
      case RenameResult::Failed:
        // A taken name and a failed move get the same message.
        app_.host.messageBox(t(msg::FilenameInUse), t(msg::FilenameErrorTitle), mb::Ok + mb::Exclamation);
        break;
    }
  }
  c.openDialog(shown(), *this);
}

// Yes deletes the drawing with its toolpath and picture for good; No sends
// them to the trash. A file that will not go stays where it is.
void FileListDialog::deleteChosen() {
  const MessageTable& t = app_.texts;
  const FileListRow row = rows_[static_cast<size_t>(selected_)];
  const int answer = app_.host.messageBox(t(msg::PermanentlyRemove) + row.name + t(msg::PermanentlyRemoveEnd),
                                          t(msg::DeleteFileTitle), mb::YesNo + mb::Question);
  // The files are gathered after the question; if the box is closed without Yes or No, none of
  // them is touched.
  const std::vector<std::string> files = DrawingFiles(folder_, app_.folders.toolpath, row.file);
  std::error_code ec;
  const std::string trash = UserTrashFolder();
  for (const std::string& f : files) {
    if (answer == mb::AnsYes)
      fs::remove(f, ec);
    else if (answer == mb::AnsNo)
      MoveToTrash(f, trash);
  }
  // If the drawing is still on disk, for example because the trash refused it, the row stays
  // listed and selected.
  if (!files.empty() && fs::exists(files.front(), ec)) return;
  const int above = selected_ - 1;
  rows_.erase(rows_.begin() + selected_);
  selected_ = -1;
  // The selection moves to the row above, or to the new first row: deleting row 3 selects row 2,
  // and deleting row 0 selects the next row, now row 0.
  choose(rows_.empty() ? -1 : std::max(above, 0));
}

// Another folder becomes the geometry folder, for this list and for the
// user's next start.
void FileListDialog::changeFolder() {
  FileRequest req;
  req.folder = true;
  req.title = app_.texts(msg::DirectoryTitle);
  req.initialDir = folder_;
  const FileAnswer a = app_.host.chooseFile(req);
  if (!a.accepted || a.path.empty()) return;
  const std::string chosen = WithoutTrailingSeparator(fs::path(a.path).lexically_normal().string());
  // Both paths are normalized and stripped of a trailing separator before comparing, so "/a/b/"
  // and "/a/b" count as the same folder and nothing is reread.
  if (chosen == WithoutTrailingSeparator(folder_)) return;
  folder_ = app_.folders.geometry = chosen;
  if (app_.ini) {
    // Both folders are written to the current user's section; the toolpath folder is written
    // unchanged.
    const std::string section = UserSection(app_.settings.currentUser, "ToolPathWire");
    app_.ini->write(section, "GeometryDirectory", app_.folders.geometry);
    app_.ini->write(section, "ToolPathDirectory", app_.folders.toolpath);
  }
  // After rereading, the typed name is looked up in the new folder and selected if it is there.
  readFolder();
}

}  // namespace zk
