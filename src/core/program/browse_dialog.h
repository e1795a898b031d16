#pragma once
// The thumbnail browser (frmBrowse, File > Browse): one page of the geometry
// folder's drawings as pictures, Next, another folder, and Open, which opens
// the chosen drawing as File > Open does; a right click on a picture offers
// the order, Open and Delete. A page shows at once with the pictures already
// made; the missing ones are made one at a time while the window waits for
// the user, until Esc, Next or Cancel. The rules of listing, pages, captions
// and deleting are file_browser's; this class only turns them into a dialog
// and back.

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
// The pop-up menu of a picture and its entries.
inline constexpr const char* kPopup = "mnuBrowse";
inline constexpr const char* kSort = "mnuBSort";
inline constexpr const char* kOpen = "mnuBOpen";
inline constexpr const char* kDelete = "mnuBDelete";
inline constexpr const char* kCancel = "mnuBCancel";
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
  // Cells of the page whose picture is still to be made, in page order.
  size_t missingPictures() const { return missing_.size(); }

  void onDialog(Controller& c, const std::vector<double>& values) override;
  bool onDialogCancel(Controller& c) override;
  void onDialogButtonClick(Controller& c, DialogModel& model, const std::string& name, ButtonClick click) override;
  // Makes the page's next missing picture and shows it.
  bool onIdle(Controller& c) override;
  // Esc stops the page being filled; with nothing to fill it cancels.
  bool onDialogEscape(Controller& c) override;

 private:
  void start(const std::string& folder);
  void nextPage();
  void popup(Controller& c);
  void deleteSelected();
  std::string drawingPath(const std::string& name) const;
  DialogModel shown() const;
  void reshow(Controller& c);
  void openSelected(Controller& c);

  Application& app_;
  bool open_ = false;
  std::unique_ptr<FileBrowser> browser_;
  std::vector<std::string> page_;
  std::vector<DialogImage> pictures_;
  std::vector<size_t> missing_;  // cells whose picture is still to be made, next first
  int selected_ = -1;
};

}  // namespace zk
