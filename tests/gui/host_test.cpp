// The Qt host's translations between the core's conventions and Qt's.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "drawing_area.h"
#include "qt_host.h"
#include "single_instance.h"
#include "window_rect.h"

namespace {

TEST(QtHost, FileFiltersBecomeQtNameFilters) {
  const QStringList f = zkapp::QtNameFilters("Geometry Files *.geo;*.zkr|*.geo;*.zkr|All Files (*.*)|*.*");
  ASSERT_EQ(f.size(), 2);
  EXPECT_EQ(f[0], QStringLiteral("Geometry Files *.geo;*.zkr (*.geo *.zkr)"));
  EXPECT_EQ(f[1], QStringLiteral("All Files (*.*) (*)"));
  EXPECT_EQ(zkapp::QtNameFilters("").size(), 1);
  EXPECT_EQ(zkapp::QtNameFilters("Odd|").size(), 1);
}

// Each case checks the start folder and the name together. A trailing slash is dropped. A missing
// folder climbs to its nearest existing ancestor, two levels in the last case, and the file name
// given is kept.
TEST(QtHost, FileDialogsStartInAFolderThatExists) {
  QTemporaryDir tmp;
  const std::string root = tmp.path().toStdString();
  QDir(tmp.path()).mkpath(QStringLiteral("parts"));
  struct Case {
    std::string dir, name;
    QString wantDir, wantName;
  };
  const Case cases[] = {
      {root + "/parts", "punch.geo", tmp.path() + "/parts", "punch.geo"},
      {root + "/parts/", "", tmp.path() + "/parts", ""},
      // A geometry folder not made yet: its parent, and no folder name as a file name.
      {root + "/Wire Geometry", "", tmp.path(), ""},
      {root + "/Wire Geometry/old/deeper", "New File", tmp.path(), "New File"},
  };
  for (const Case& c : cases) {
    const zkapp::FileDialogStart s = zkapp::StartOfFileDialog(c.dir, c.name);
    EXPECT_EQ(s.directory, c.wantDir) << c.dir;
    EXPECT_EQ(s.name, c.wantName) << c.dir;
  }
}

// The queued AnsNo answers the first box ahead of the hook. The second box falls to the hook's
// AnsCancel. Both boxes are logged in messages as "title: text".
TEST(QtHost, QueuedAnswersAreTakenBeforeAnyBoxIsShown) {
  zkapp::QtHost host;
  host.queueAnswer(zk::mb::AnsNo);
  host.answerHook = [](const std::string&, const std::string&, int) { return zk::mb::AnsCancel; };
  EXPECT_EQ(host.messageBox("Save Changes", "Exit", zk::mb::YesNoCancel), zk::mb::AnsNo);
  EXPECT_EQ(host.messageBox("Save Changes", "Exit", zk::mb::YesNoCancel), zk::mb::AnsCancel);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages.back(), QStringLiteral("Exit: Save Changes"));
}

TEST(QtHost, TextFromTheCoreMayBeEightBit) {
  // Valid UTF-8 decodes normally. The lone byte 0xac is not valid UTF-8, so it becomes the
  // character with that code, as Latin-1 would.
  EXPECT_EQ(zkapp::ToQ("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
  EXPECT_EQ(zkapp::ToQ("a\xac" "b"), QString(QStringLiteral("a")) + QChar(0xac) + QStringLiteral("b"));
}

TEST(DrawingArea, KeysAreNamedAsTheCoreReadsThem) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    std::string name;
  };
  // Ctrl+S arrives with the control character 0x13 as its text, yet it is still named "s". A
  // modifier pressed alone gets an empty name.
  const Case cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, QString(), "Esc"},
      {Qt::Key_Delete, Qt::NoModifier, QString(), "Delete"},
      {Qt::Key_F5, Qt::NoModifier, QString(), "F5"},
      {Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), "h"},
      {Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), "s"},
      {Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"), "+"},
      {Qt::Key_Shift, Qt::ShiftModifier, QString(), ""},
  };
  for (const Case& c : cases) {
    const zk::KeyEvent e = zkapp::KeyEventOf(c.key, c.mods, c.text);
    EXPECT_EQ(e.key, c.name) << c.key;
  }
  EXPECT_TRUE(zkapp::KeyEventOf(Qt::Key_S, Qt::ControlModifier, {}).ctrl);
}

TEST(SingleInstance, ASecondCopyDoesNotGetTheLock) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("user"));
  {
    zkapp::SingleInstance first(folder);
    EXPECT_TRUE(first.first());
    zkapp::SingleInstance second(folder);
    EXPECT_FALSE(second.first());
  }
  zkapp::SingleInstance again(folder);
  EXPECT_TRUE(again.first());
}

TEST(WindowRect, TwipsRoundTripAndOffScreenWindowsMoveToTheCorner) {
  const zk::WindowRect saved{795, 840, 11670, 8355};
  const QRect px = zkapp::PixelsOf(saved);
  // At 15 twips per pixel, 795 and 840 become 53 and 56, and 11670 by 8355 becomes 778 by 557. The
  // first field is the top (y) and the second the left (x).
  EXPECT_EQ(px, QRect(56, 53, 778, 557));
  const zk::WindowRect back = zkapp::TwipsOf(px);
  EXPECT_EQ(back.left, 840);
  EXPECT_EQ(back.top, 795);
  const QRect screen(0, 0, 1024, 768);
  // At x 900, a width of 400 runs past 1024, so the window moves to x 0 and keeps y 100. A window
  // larger than the screen shrinks to the screen's size.
  EXPECT_EQ(zkapp::PlaceOnScreen(QRect(900, 100, 400, 300), screen).topLeft(), QPoint(0, 100));
  EXPECT_EQ(zkapp::PlaceOnScreen(QRect(10, 10, 5000, 5000), screen).size(), QSize(1024, 768));
}

}  // namespace
