#pragma once
// The thumbnail browser (frmBrowse, File > Browse): one page of the geometry
// folder's drawings as pictures, Next, the order, another folder, Delete,
// and Open, which opens the chosen drawing as File > Open does. The
// rules of listing, pages, captions and deleting are file_browser's; this
// class only turns them into a dialog and back.

#include <memory>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "commands/command.h"

namespace zk {

class Application;
class Controller;
class FileBrowser;

namespace browsedlg {
inline constexpr const char* kForm = "frmBrowse";
inline constexpr const char* kCell = "picBMP";  // picBMP(i), i from 0 on the page
inline constexpr const char* kNext = "cmdNext";
inline constexpr const char* kChangeDir = "cmdChangeDir";
inline constexpr const char* kDelete = "cmdDelete";
inline constexpr const char* kSort = "chkSort";
}  // namespace browsedlg

class BrowseDialog final : public Command {
 public:
  explicit BrowseDialog(Application& app);
  ~BrowseDialog() override;

  // Opens on the geometry folder: orphan thumbnails go, the first page shows.
  void open(Controller& c);
  bool isOpen() const { return open_; }
  // The drawings of the page shown and the one chosen ("" none).
  const std::vector<std::string>& page() const { return page_; }
  std::string selected() const;

  void onDialog(Controller& c, const std::vector<double>& values) override;
  bool onDialogCancel(Controller& c) override;
  void onDialogButtonClick(Controller& c, DialogModel& model, const std::string& name, ButtonClick click) override;
  void onDialogOption(Controller& c, DialogModel& model, const std::string& name) override;

 private:
  void start(const std::string& folder);
  void nextPage();
  DialogImage picture(const std::string& name) const;
  DialogModel shown() const;
  void reshow(Controller& c);
  void openSelected(Controller& c);

  Application& app_;
  bool open_ = false;
  std::unique_ptr<FileBrowser> browser_;
  std::vector<std::string> page_;
  std::vector<DialogImage> pictures_;
  int selected_ = -1;
};

}  // namespace zk
