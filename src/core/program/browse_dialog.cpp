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
#include "view/image_writers.h"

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

// What a cell shows when its drawing has no picture: an empty frame of the
// thumbnail's size, so the page keeps its grid.
DialogImage EmptyPicture() {
  DialogImage img;
  img.width = kThumbnailWidth;
  img.height = kThumbnailHeight;
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  return img;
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

// The page's pictures are found or made before it shows; a drawing that
// cannot be read leaves its cell empty.
void BrowseDialog::nextPage() {
  page_ = browser_->nextPage();
  selected_ = page_.empty() ? -1 : 0;
  pictures_.clear();
  for (const std::string& name : page_) pictures_.push_back(picture(name));
}

DialogImage BrowseDialog::picture(const std::string& name) const {
  const std::string drawing = JoinPath(browser_->folder(), name);
  const std::string& programFolder = app_.location.programFolder;
  std::string path = FindThumbnail(drawing, programFolder);
  if (path.empty() && MakeThumbnail(drawing, programFolder, app_.texts, app_.display))
    path = FindThumbnail(drawing, programFolder);
  DialogImage img;
  std::string bytes;
  if (path.empty() || ReadWholeFile(path, bytes) || !DecodeBmp(bytes, img.width, img.height, img.pixels))
    return EmptyPicture();
  return img;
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
  m.buttons.push_back({kDelete, t(msg::Delete), selected_ >= 0});
  m.options.push_back({kSort, t(msg::BrowseSort), browser_->sorted()});
  m.rows.push_back({{kNext, kChangeDir, kDelete, kSort}, {}});
  m.okCaption = t(msg::BrowseOpen);
  m.okEnabled = selected_ >= 0;
  m.focus = "cmdOK";
  return m;
}

void BrowseDialog::reshow(Controller& c) {
  // While up, the dialog changes in place rather than closing and opening.
  DialogModel& now = c.dialog();
  if (now.open && now.form == kForm) {
    now = shown();
    now.open = true;
    c.reshowDialog();
    return;
  }
  c.openDialog(shown(), *this);
}

void BrowseDialog::onDialogButtonClick(Controller& c, DialogModel&, const std::string& name, ButtonClick click) {
  if (const int cell = CellIndex(name); cell >= 0) {
    if (static_cast<size_t>(cell) >= page_.size()) return;
    selected_ = cell;
    // A double click is the cell chosen and Open at once.
    if (click == ButtonClick::Double) {
      c.dialog().open = false;
      openSelected(c);
      return;
    }
    reshow(c);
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
  } else if (name == kDelete) {
    const std::string chosen = selected();
    if (chosen.empty()) return;
    if (DeleteFromBrowser(app_.host, app_.texts, browser_->folder(), app_.folders.toolpath, chosen,
                          UserTrashFolder()) == DeleteOutcome::Deleted) {
      browser_->rescan();
      nextPage();
    }
  } else {
    return;
  }
  reshow(c);
}

void BrowseDialog::onDialogOption(Controller& c, DialogModel& model, const std::string& name) {
  if (name != kSort) return;
  const DialogOption* o = model.option(kSort);
  browser_->setSorted(o && o->checked);
  nextPage();
  reshow(c);
}

void BrowseDialog::onDialog(Controller& c, const std::vector<double>&) { openSelected(c); }

void BrowseDialog::openSelected(Controller&) {
  const std::string chosen = selected();
  const std::string folder = browser_ ? browser_->folder() : std::string();
  open_ = false;
  // Open's path rather than Import's: the chosen drawing becomes the current
  // file, so Save writes back to it, and the drawing there is offered for
  // saving and kept or cleared as the user answers, as with File > Open.
  if (!chosen.empty()) app_.fileOpen(JoinPath(folder, chosen));
}

bool BrowseDialog::onDialogCancel(Controller&) {
  open_ = false;
  selected_ = -1;
  return true;  // a command waiting for a pick keeps waiting
}

}  // namespace zk
