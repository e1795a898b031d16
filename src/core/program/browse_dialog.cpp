#include "program/browse_dialog.h"

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "commands/controller.h"
#include "files/file_system.h"
#include "program/application.h"
#include "program/file_browser.h"
#include "program/thumbnail.h"

namespace zk {

namespace {

using namespace browsedlg;

std::string Cell(size_t i) { return std::string(kCell) + "(" + std::to_string(i) + ")"; }

// The page index of a cell's control name; -1 for any other control.
int CellIndex(const std::string& name) {
  const std::string base = std::string(kCell) + "(";
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name.back() != ')') return -1;
  const std::string digits = name.substr(base.size(), name.size() - base.size() - 1);
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// The blank the caption rule puts into a long unbroken name is there to make
// it wrap; a cell wide enough for the whole name would show it as a stray
// gap inside the word, so it becomes the line break it stands for.
std::string CellCaption(const std::string& fileName) {
  std::string caption = BrowseCaption(fileName);
  constexpr size_t kBreak = 14;
  if (caption.size() > kBreak && caption[kBreak] == ' ' && fileName.size() > kBreak && fileName[kBreak] != ' ')
    caption[kBreak] = '\n';
  return caption;
}

}  // namespace

BrowseDialog::BrowseDialog(Application& app) : Command(Info(0, "mnuFBrowse", 0, PickKind::None)), app_(app) {}
BrowseDialog::~BrowseDialog() = default;

std::string BrowseDialog::selected() const {
  return selected_ >= 0 && static_cast<size_t>(selected_) < page_.size() ? page_[static_cast<size_t>(selected_)]
                                                                         : std::string();
}

void BrowseDialog::open(Controller& c) {
  start(app_.folders.geometry);
  open_ = true;
  c.openDialog(shown(), *this);
}

void BrowseDialog::start(const std::string& folder) {
  RemoveOrphanThumbnails(folder);
  browser_ = std::make_unique<FileBrowser>(
      folder, BrowsePageOf(app_.settings.browseIconsX, app_.settings.browseIconsY), app_.settings.browseSorted);
  nextPage();
}

std::string BrowseDialog::drawingPath(const std::string& name) const { return JoinPath(browser_->folder(), name); }

// The page shows with the pictures there are; the others are made by
// onIdle, so a folder of drawings never seen before does not hold the
// window up. A new page forgets what the last one still had to make.
void BrowseDialog::nextPage() {
  page_ = browser_->nextPage();
  selected_ = page_.empty() ? -1 : 0;
  pictures_.clear();
  missing_.clear();
  for (size_t i = 0; i < page_.size(); ++i) {
    const std::string path = FindThumbnail(drawingPath(page_[i]), app_.location.programFolder);
    if (path.empty()) missing_.push_back(i);
    pictures_.push_back(ThumbnailPicture(path));
  }
}

bool BrowseDialog::onIdle(Controller& c) {
  if (missing_.empty() || !browser_) return false;
  const size_t cell = missing_.front();
  missing_.erase(missing_.begin());
  const std::string drawing = drawingPath(page_[cell]);
  const std::string& programFolder = app_.location.programFolder;
  // A drawing that cannot be read leaves its cell empty.
  if (MakeThumbnail(drawing, programFolder, app_.texts, app_.display))
    pictures_[cell] = ThumbnailPicture(FindThumbnail(drawing, programFolder));
  DialogModel& now = c.dialog();
  if (now.open && now.form == kForm) {
    if (DialogButton* b = now.button(Cell(cell))) b->image = pictures_[cell];
    now.idleWork = !missing_.empty();
    c.reshowDialog();
  }
  return !missing_.empty();
}

bool BrowseDialog::onDialogEscape(Controller& c) {
  if (!missing_.empty()) {
    missing_.clear();
    c.dialog().idleWork = false;
    c.reshowDialog();
    return true;
  }
  open_ = false;
  selected_ = -1;
  return false;
}

DialogModel BrowseDialog::shown() const {
  const MessageTable& t = app_.texts;
  DialogModel m;
  m.form = kForm;
  m.caption = browser_->folder() + " - [" + t(msg::BrowseTitle) + "]";
  const BrowsePage pageSize = BrowsePageOf(app_.settings.browseIconsX, app_.settings.browseIconsY);
  for (size_t i = 0; i < page_.size(); ++i) {
    DialogButton cell(Cell(i), CellCaption(page_[i]));
    cell.image = pictures_[i];
    cell.pressed = static_cast<int>(i) == selected_;
    cell.tip = page_[i];
    m.buttons.push_back(cell);
    if (i % static_cast<size_t>(pageSize.columns) == 0) m.rows.push_back({});
    m.rows.back().controls.push_back(cell.name);
  }
  m.buttons.push_back({kNext, t(msg::BrowseNext), browser_->nextEnabled()});
  m.buttons.push_back({kChangeDir, t(msg::BrowseChangeDir)});
  m.rows.push_back({{kNext, kChangeDir}, {}});
  m.okCaption = t(msg::BrowseOpen);
  m.okEnabled = selected_ >= 0;
  m.focus = "cmdOK";
  m.idleWork = !missing_.empty();
  return m;
}

void BrowseDialog::reshow(Controller& c) {
  c.showDialog(shown(), *this);
}

void BrowseDialog::onDialogButtonClick(Controller& c, DialogModel&, const std::string& name, ButtonClick click) {
  if (const int cell = CellIndex(name); cell >= 0) {
    if (static_cast<size_t>(cell) >= page_.size()) return;
    selected_ = cell;
    // A double click is the cell chosen and Open at once.
    if (click == ButtonClick::Double) {
      c.hideDialog();
      openSelected(c);
      return;
    }
    reshow(c);
    if (click == ButtonClick::Right) popup(c);
    return;
  }
  if (name == kNext) {
    if (browser_->nextEnabled()) nextPage();
  } else if (name == kChangeDir) {
    FileRequest req;
    req.folder = true;
    req.title = app_.texts(msg::DirectoryTitle);
    req.initialDir = browser_->folder();
    const FileAnswer a = app_.host.chooseFile(req);
    if (a.accepted && !a.path.empty() && a.path != browser_->folder()) {
      app_.folders.geometry = WithoutTrailingSeparator(a.path);
      start(app_.folders.geometry);
    }
  } else {
    return;
  }
  reshow(c);
}

// The pop-up of the picture just chosen: the other order, Open, Delete, or
// nothing.
void BrowseDialog::popup(Controller& c) {
  const MessageTable& t = app_.texts;
  PopupMenu menu;
  menu.name = kPopup;
  menu.entries.push_back({kSort, t(msg::BrowseSort)});
  menu.entries.back().checkable = true;
  menu.entries.back().checked = browser_->sorted();
  menu.entries.push_back({kOpen, t(msg::BrowsePopupOpen)});
  menu.entries.push_back({kDelete, t(msg::BrowsePopupDelete)});
  menu.entries.push_back({kCancel, t(msg::BrowsePopupCancel)});
  const std::string chosen = app_.host.popupMenu(menu);
  if (chosen == kSort) {
    browser_->setSorted(!browser_->sorted());
    nextPage();
  } else if (chosen == kOpen) {
    c.hideDialog();
    openSelected(c);
    return;
  } else if (chosen == kDelete) {
    deleteSelected();
  } else {
    return;
  }
  reshow(c);
}

void BrowseDialog::deleteSelected() {
  const std::string chosen = selected();
  if (chosen.empty()) return;
  if (DeleteFromBrowser(app_.host, app_.texts, browser_->folder(), app_.folders.toolpath, chosen,
                        UserTrashFolder()) == DeleteOutcome::Deleted) {
    browser_->rescan();
    nextPage();
  }
}

void BrowseDialog::onDialog(Controller& c, const std::vector<double>&) { openSelected(c); }

void BrowseDialog::openSelected(Controller&) {
  const std::string chosen = selected();
  const std::string folder = browser_ ? browser_->folder() : std::string();
  open_ = false;
  missing_.clear();
  // Open's path rather than Import's: the chosen drawing becomes the current
  // file, so Save writes back to it, and the drawing there is offered for
  // saving and kept or cleared as the user answers, as with File > Open.
  if (!chosen.empty()) app_.fileOpen(JoinPath(folder, chosen));
}

bool BrowseDialog::onDialogCancel(Controller&) {
  open_ = false;
  selected_ = -1;
  missing_.clear();
  return true;  // a command waiting for a pick keeps waiting
}

}  // namespace zk
