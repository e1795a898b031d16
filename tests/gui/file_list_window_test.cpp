// The file list in the window, on the offscreen platform: with the picture
// dialog off, File > Open shows the drawings in columns under their headers,
// a row chosen fills the name box and the preview, a header turns the
// order, and OK opens the drawing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "base/recording_host.h"
#include "main_window.h"
#include "program/application.h"
#include "test_env.h"
#include "value_dialog.h"

namespace {

namespace fs = std::filesystem;

TEST(FileListWindow, OpenShowsTheListAndOpensTheRowChosen) {
  zk::test::TempDir home, drawings;
  zk::test::WriteFileBytes(home.file("Zelkora V5.INI"), "[ToolPathWire]\nDrawDelay=20\n[Options]\nPictureDialog=0\n");
  for (const char* name : {"punch.geo", "die-outline.geo"})
    fs::copy_file(std::string(ZK_EXAMPLES_DIR) + "/" + name, drawings.file(name));
  auto window = std::make_unique<zkapp::MainWindow>(zk::test::IsolatedEnvironment(home));
  std::vector<std::string> unexpected;
  window->host().answerHook = [&](const std::string& text, const std::string& title, int) {
    unexpected.push_back(title + ": " + text);
    return zk::mb::AnsNo;
  };
  window->host().fileHook = [&](const zk::FileRequest& r) {
    unexpected.push_back("chooser: " + r.title);
    return zk::FileAnswer{};
  };
  window->start({});
  QCoreApplication::processEvents();
  window->app().folders.geometry = drawings.path().string();

  QAction* open = window->findChild<QAction*>(QStringLiteral("mnuFOpen"));
  ASSERT_NE(open, nullptr);
  open->trigger();
  QCoreApplication::processEvents();
  auto* files = qobject_cast<zkapp::ValueDialog*>(window->findChild<QDialog*>(QStringLiteral("frmFiles")));
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(files->isVisible());
  EXPECT_EQ(files->windowTitle(), QStringLiteral("Open"));

  auto* list = files->findChild<QTreeWidget*>(QStringLiteral("lvwFiles"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Files"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Date"));
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Time"));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("die-outline"));
  EXPECT_EQ(list->topLevelItem(0)->text(2).size(), 5) << "hh:mm";

  // The header turns the order; the rows follow.
  emit list->header()->sectionClicked(0);
  QCoreApplication::processEvents();
  list = files->findChild<QTreeWidget*>(QStringLiteral("lvwFiles"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("punch"));

  // A row chosen goes into the name box and shows its picture.
  list->setCurrentItem(list->topLevelItem(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(files->field("txtFilename")->text(), QStringLiteral("die-outline"));
  EXPECT_FALSE(files->field("txtFilename")->isEnabled());
  auto* picture = files->findChild<QLabel*>(QStringLiteral("picBMP"));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());

  files->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(files->isVisible());
  EXPECT_EQ(fs::path(window->app().fileName()).filename().string(), "die-outline.geo");
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  window->app().store.modified = false;
  window->close();
}

}  // namespace
