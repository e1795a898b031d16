// The main window driven as a user would, on the offscreen platform: a real
// window over a real application object, questions answered by script.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <memory>

#include "drawing_area.h"
#include "window_rect.h"
#include "commands/controller.h"
#include "main_window.h"
#include "value_dialog.h"
#include "program/application.h"
#include "base/ini_file.h"
#include "base/registry_store.h"
#include "base/registry_values.h"
#include "test_env.h"
#include "view/palette.h"
#include "view/screen_map.h"
#include "view/zoom.h"
#include "commands/script/script.h"
#include "program/script_runner.h"
#include "files/dump_format.h"
#include "base/recording_host.h"
#include "store/element.h"
#include "view/redraw.h"

namespace {

using zkapp::MainWindow;

const std::string kPunch = std::string(ZK_EXAMPLES_DIR) + "/punch.geo";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::Environment env = zk::test::IsolatedEnvironment(home);
    window = std::make_unique<MainWindow>(env);
    // No test may leave a real box or file dialog waiting for a person.
    window->host().answerHook = [this](const std::string& text, const std::string& title, int) {
      unexpected.push_back(title + ": " + text);
      return zk::mb::AnsNo;
    };
    window->host().fileHook = [](const zk::FileRequest&) { return zk::FileAnswer{}; };
  }
  void TearDown() override {
    if (window && window->isVisible()) {
      window->app().store.modified = false;
      window->close();
    }
    window.reset();
  }

  void start(const std::string& path) {
    window->start(path);
    QCoreApplication::processEvents();
  }
  float scale() { return window->app().view.windows[zk::kMainWindow].now.scale; }
  QAction* action(const char* name) {
    QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  int pixelsOf(zk::Rgb c) {
    const QImage& img = window->drawingArea().canvas().image();
    const QRgb want = qRgb(c.r, c.g, c.b);
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) n += (row[x] & 0xFFFFFF) == (want & 0xFFFFFF);
    }
    return n;
  }

  zk::test::TempDir home;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> unexpected;
};

TEST_F(WindowTest, StartsWithTheDrawingAndShowsItInItsColours) {
  start(kPunch);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelkora Wire V5.165 - [punch]"));
  EXPECT_TRUE(window->messagePanel()->text().contains(QStringLiteral("punch.geo")));
  EXPECT_FALSE(window->mousePanel()->text().isEmpty());
  // Outline lines and arcs in colour 15, the hole in colour 10, on the
  // drawing window's background.
  EXPECT_GT(pixelsOf(zk::PaletteColour(15)), 500);
  EXPECT_GT(pixelsOf(zk::PaletteColour(10)), 50);
  const QImage& img = window->drawingArea().canvas().image();
  EXPECT_EQ(img.size(), window->drawingArea().size());
  EXPECT_TRUE(unexpected.empty());
}

TEST_F(WindowTest, MenuAndToolBarClicksGoThroughTheController) {
  start(kPunch);
  const float fitted = scale();
  const QImage before = window->drawingArea().canvas().image().copy();

  action("mnuZoomZoom#1")->trigger();  // Screen > Zoom > Zoom Half
  EXPECT_NEAR(scale(), fitted * 0.7071f, fitted * 1e-4f);
  EXPECT_NE(window->drawingArea().canvas().image(), before);

  action("barSelect#7")->trigger();  // Zoom Fit on the selection bar
  EXPECT_NEAR(scale(), fitted, fitted * 1e-4f);

  // A toggle's tick follows the controller, whatever Qt did to the button.
  QAction* branch = action("barToggle#6");
  const bool was = window->controller().toggle(6);
  branch->trigger();
  EXPECT_EQ(window->controller().toggle(6), !was);
  EXPECT_EQ(branch->isChecked(), !was);

  // Menus show the controller's enabling: nothing to undelete yet.
  EXPECT_FALSE(action("mnuLUnDelete")->isEnabled());
  EXPECT_TRUE(action("mnuLPointPoint")->isEnabled());
}

TEST_F(WindowTest, MouseAndKeysOfTheDrawingWindowReachTheController) {
  start(kPunch);
  zkapp::DrawingArea& area = window->drawingArea();
  const float fitted = scale();

  QTest::keyClick(&area, Qt::Key_H);  // Zoom Half
  EXPECT_NEAR(scale(), fitted * 0.7071f, fitted * 1e-4f);
  QTest::keyClick(&area, Qt::Key_F);  // Zoom Fit
  EXPECT_NEAR(scale(), fitted, fitted * 1e-4f);

  // Zoom Window by two clicks: the framed quarter of the window fills it.
  action("mnuZoomZoom#4")->trigger();
  EXPECT_EQ(window->controller().windowMode(), zk::WindowMode::FirstCorner);
  const QPoint a(area.width() / 4, area.height() / 4), b(area.width() / 2, area.height() / 2);
  QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, a);
  EXPECT_EQ(window->controller().windowMode(), zk::WindowMode::SecondCorner);
  EXPECT_TRUE(window->messagePanel()->text().startsWith(QStringLiteral("Pick second position for Window")));
  QTest::qWait(150);  // past the mouse debounce
  QTest::mouseMove(&area, b);
  QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_EQ(window->controller().windowMode(), zk::WindowMode::None);
  EXPECT_GT(scale(), fitted * 1.5f);

  // The right button opens the pop-up menu built from the core's tree.
  QTest::qWait(150);
  QTest::mouseClick(&area, Qt::RightButton, Qt::NoModifier, b);
  ASSERT_NE(window->popupMenu(), nullptr);
  EXPECT_TRUE(window->popupMenu()->isVisible());
  window->popupMenu()->hide();
}

TEST_F(WindowTest, TheWheelZoomsAboutThePointerAndLeavesTheCommandWaiting) {
  start(kPunch);
  zkapp::DrawingArea& area = window->drawingArea();
  action("mnuLPointPoint")->trigger();
  const int command = window->controller().command();
  const zk::Stage stage = window->controller().stage();
  const QString prompt = window->messagePanel()->text();
  const float fitted = scale();
  const QPointF at(area.width() * 0.3, area.height() * 0.7);
  zk::Application& app = window->app();
  auto under = [&] { return zk::ScreenMap::For(app.view, zk::kMainWindow, app.display).toDrawing(at.x(), at.y()); };
  const zk::DrawingPoint before = under();
  for (int notches : {2, -1}) {
    QWheelEvent wheel(at, area.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &wheel);
  }
  EXPECT_NEAR(scale(), fitted * zk::WheelZoomFactor(1), fitted * 1e-4f);
  EXPECT_NEAR(under().x, before.x, 1e-6);
  EXPECT_NEAR(under().y, before.y, 1e-6);
  EXPECT_EQ(window->controller().command(), command);
  EXPECT_EQ(window->controller().stage(), stage);
  EXPECT_EQ(window->messagePanel()->text(), prompt);
  EXPECT_TRUE(unexpected.empty());
}

TEST_F(WindowTest, ARecordedSessionReplaysToTheSameDrawing) {
  start(kPunch);
  const std::string script = home.file("session.zks");
  ASSERT_TRUE(window->startRecording(script));
  zkapp::DrawingArea& area = window->drawingArea();
  // Two lines by Point Point with real clicks, then Esc.
  action("mnuLPointPoint")->trigger();
  for (const QPoint p : {QPoint(area.width() / 5, area.height() / 5), QPoint(area.width() / 2, area.height() / 3),
                         QPoint(area.width() / 3, area.height() / 2)}) {
    QTest::qWait(150);
    QTest::mouseMove(&area, p);
    QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, p);
  }
  QTest::keyClick(&area, Qt::Key_Escape);
  const std::string live = zk::DumpStore(window->app().store);
  ASSERT_GT(window->app().store.count, 11 + 10);  // the punch's 11 elements and the new lines
  window->controller().setRecorder(nullptr);
  window->host().recorder = nullptr;

  // Replay headless: the same store, slot for slot.
  zk::RecordingHost host;
  zk::test::TempDir replayHome;
  zk::Application app(host, zk::test::IsolatedEnvironment(replayHome));
  app.startUp();
  zk::Controller controller(app);
  std::string out;
  zk::ScriptRunner runner(app, host, &controller, [&out](const std::string& l) { out += l + "\n"; });
  const std::string text = zk::test::ReadFileBytes(script);
  const zk::ParsedScript parsed = zk::ParseScript(text);
  ASSERT_TRUE(parsed.ok()) << text;
  const zk::ScriptOutcome r = runner.run(parsed.lines);
  EXPECT_TRUE(r.ok()) << text << "\n---\n" << out;
  EXPECT_EQ(zk::DumpStore(app.store), live) << text;
}

TEST_F(WindowTest, ARecordedCloseThatSavesReplaysToTheSameFile) {
  start("");  // a new drawing: the replay must begin on the same view
  const std::string script = home.file("session.zks");
  ASSERT_TRUE(window->startRecording(script));
  zkapp::DrawingArea& area = window->drawingArea();
  action("mnuLPointPoint")->trigger();
  for (const QPoint p : {QPoint(area.width() / 4, area.height() / 4), QPoint(area.width() / 2, area.height() / 3)}) {
    QTest::qWait(150);
    QTest::mouseMove(&area, p);
    QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, p);
  }
  QTest::keyClick(&area, Qt::Key_Escape);
  ASSERT_TRUE(window->app().store.modified);

  // Close: Save Changes, Yes, and the Save As dialog cancelled, so Cancel
  // keeps the window; close again: Yes, and a name.
  const std::string saved = home.file("drawn.geo");
  window->host().answerHook = nullptr;
  std::vector<zk::FileAnswer> choices = {{}, {true, saved, 1}};
  window->host().fileHook = [&choices](const zk::FileRequest&) {
    const zk::FileAnswer a = choices.front();
    choices.erase(choices.begin());
    return a;
  };
  window->host().queueAnswer(zk::mb::AnsYes);
  window->host().queueAnswer(zk::mb::AnsCancel);
  EXPECT_FALSE(window->close());
  window->host().queueAnswer(zk::mb::AnsYes);
  EXPECT_TRUE(window->close());
  const std::string written = zk::test::ReadFileBytes(saved);
  ASSERT_FALSE(written.empty());
  window.reset();  // the recording ends with the window
  std::filesystem::remove(saved);

  const std::string text = zk::test::ReadFileBytes(script);
  EXPECT_NE(text.find("choose-file cancel\n"), std::string::npos) << text;
  EXPECT_NE(text.find("choose-file " + zk::QuoteScriptArg(saved) + "\n"), std::string::npos) << text;
  zk::RecordingHost host;
  zk::test::TempDir replayHome;
  zk::Application app(host, zk::test::IsolatedEnvironment(replayHome));
  app.startUp();
  zk::Controller controller(app);
  std::string out;
  zk::ScriptRunner runner(app, host, &controller, [&out](const std::string& l) { out += l + "\n"; });
  const zk::ParsedScript parsed = zk::ParseScript(text);
  ASSERT_TRUE(parsed.ok()) << text;
  const zk::ScriptOutcome r = runner.run(parsed.lines);
  EXPECT_TRUE(r.ok()) << text << "\n---\n" << out;
  EXPECT_EQ(zk::test::ReadFileBytes(saved), written) << text << "\n---\n" << out;
}

TEST_F(WindowTest, ClosingWithUnsavedChangesAsksUntilAnswered) {
  start(kPunch);
  window->app().store.modified = true;
  window->host().answerHook = nullptr;

  window->host().queueAnswer(zk::mb::AnsCancel);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());

  // Yes, then a cancelled Save As: the question comes again; No closes.
  window->host().queueAnswer(zk::mb::AnsYes);
  window->host().queueFile(zk::FileAnswer{});
  window->host().queueAnswer(zk::mb::AnsNo);
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  int asked = 0;
  for (const QString& m : window->host().messages) asked += m.contains(QStringLiteral("Save Changes"));
  EXPECT_EQ(asked, 3);
}

TEST_F(WindowTest, CloseDuringALongOperationWaitsForItToStop) {
  start(kPunch);
  window->app().store.busy = true;  // a redraw is running under the event loop
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->app().store.abort);
  EXPECT_TRUE(window->isVisible());
  window->app().store.busy = false;
  QTest::qWait(300);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, BadFilesAndTargetsLeaveTheWindowWorking) {
  zk::test::WriteFileBytes(home.file("garbage.geo"), std::string("\x01\x02 not a drawing \xff\n", 20));
  start(home.file("missing.geo"));  // a missing command-line file starts a new drawing
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelkora Wire V5.165 - "));

  window->host().fileHook = [this](const zk::FileRequest&) {
    return zk::FileAnswer{true, home.file("garbage.geo"), 1};
  };
  action("mnuFOpen")->trigger();
  // Said in the window, not opened as an empty drawing.
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_EQ(unexpected[0].rfind("File [" + home.file("garbage.geo") + "]: Nothing in the file could be read", 0), 0u)
      << unexpected[0];
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelkora Wire V5.165 - "));
  window->host().fileHook = [](const zk::FileRequest&) { return zk::FileAnswer{}; };
  action("mnuFOpen")->trigger();  // cancelled
  window->host().fileHook = [this](const zk::FileRequest&) {
    return zk::FileAnswer{true, home.file("no-such-folder/part.geo"), 1};
  };
  action("mnuFSaveAs")->trigger();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("part")));

  // And a resize still redraws into a picture of the new size.
  window->resize(window->width() + 120, window->height() + 60);
  QTest::qWait(200);
  EXPECT_EQ(window->drawingArea().canvas().image().size(), window->drawingArea().size());
}

}  // namespace

namespace {

TEST_F(WindowTest, ValueDialogsTakeTypedValuesAndEnterWalksToOk) {
  start(kPunch);
  action("mnuWGridValue")->trigger();
  auto* dialog = window->findChild<QDialog*>(QStringLiteral("frmSingle"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtSingle"));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("2*5"));
  QTest::keyClick(field, Qt::Key_Return);  // the last field: on to OK
  EXPECT_TRUE(dialog->isVisible());
  QWidget* ok = dialog->findChild<QWidget*>(QStringLiteral("cmdOK"));
  ASSERT_EQ(dialog->focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(window->app().view.grid, 10.0);

  // Esc hides it again without computing.
  action("mnuWGridValue")->trigger();
  ASSERT_TRUE(dialog->isVisible());
  field->setText(QStringLiteral("3"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(window->app().view.grid, 10.0);
}

TEST_F(WindowTest, TypingWhileOkHasTheFocusGoesIntoTheFirstField) {
  start(kPunch);
  auto lastRadius = [this] {
    const zk::ElementStore& st = window->app().store;
    for (int32_t n = st.count; n > zk::kScratchSlots; --n) {
      if (st.typeAt(n) != zk::et::Arc) continue;
      zk::WorkElem e;
      zk::ReadSlot(st, n, e);
      return e.x[4];
    }
    return -1.0;
  };
  zkapp::DrawingArea& area = window->drawingArea();
  auto clickAt = [&area](QPoint p) {
    QTest::qWait(150);  // past the mouse debounce
    QTest::mouseMove(&area, p);
    QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, p);
  };
  action("mnuCCentrePoint")->trigger();
  clickAt(QPoint(area.width() / 3, area.height() / 3));
  auto* dialog = window->findChild<QDialog*>(QStringLiteral("frmSingle"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  // Each showing builds its fields anew (the old ones linger until deleted).
  auto field = [dialog] { return qobject_cast<zkapp::ValueDialog*>(dialog)->field("txtSingle"); };
  QWidget* ok = dialog->findChild<QWidget*>(QStringLiteral("cmdOK"));
  ASSERT_EQ(dialog->focusWidget(), field());
  QTest::keyClicks(field(), QStringLiteral("8"));
  QTest::keyClick(field(), Qt::Key_Return);
  QTest::keyClick(ok, Qt::Key_Return);
  ASSERT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(lastRadius(), 8);

  // The same question again: OK has the focus, so Enter alone repeats 8 ...
  clickAt(QPoint(area.width() / 2, area.height() / 3));
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_EQ(dialog->focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(lastRadius(), 8);

  // ... but what is typed replaces the field's value, not lost on OK.
  clickAt(QPoint(area.width() / 2, area.height() / 2));
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_EQ(dialog->focusWidget(), ok);
  // As a keyboard types: each key to whatever has the focus by then.
  for (const char c : {'2', '.', '5'}) QTest::keyClick(dialog->focusWidget(), c);
  EXPECT_EQ(field()->text(), QStringLiteral("2.5"));
  EXPECT_EQ(dialog->focusWidget(), field());
  QTest::keyClick(field(), Qt::Key_Return);
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(lastRadius(), 2.5);

  // Space still presses OK.
  clickAt(QPoint(area.width() / 3, area.height() / 2));
  ASSERT_EQ(dialog->focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Space);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(lastRadius(), 2.5);
  EXPECT_TRUE(unexpected.empty());
}

TEST_F(WindowTest, ADialogOpensCentredOverTheWindowOrWhereItWasLeft) {
  start(kPunch);
  window->move(40, 30);
  QCoreApplication::processEvents();
  action("mnuWGridValue")->trigger();
  auto* dialog = window->findChild<QDialog*>(QStringLiteral("frmSingle"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  const QPoint centre = window->frameGeometry().center();
  EXPECT_LE((dialog->frameGeometry().center() - centre).manhattanLength(), 4)
      << "dialog at " << dialog->x() << "," << dialog->y() << ", window centre " << centre.x() << "," << centre.y();

  // Moved and closed, it opens there again, whatever the window does.
  dialog->move(60, 70);
  QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtSingle")), Qt::Key_Escape);
  ASSERT_FALSE(dialog->isVisible());
  window->move(200, 150);
  QCoreApplication::processEvents();
  action("mnuWGridValue")->trigger();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->pos(), QPoint(60, 70));
  QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtSingle")), Qt::Key_Escape);
}

TEST(RotationDialog, PresetAndSetTurnTheViewThroughTheCore) {
  zk::test::TempDir home;
  zk::test::WriteFileBytes(home.file("Zelkora V5.INI"), "[ToolPathWire]\r\nScreenRotation=1\r\n");
  MainWindow window(zk::test::IsolatedEnvironment(home));
  window.start(kPunch);

  QTest::keyClick(&window.drawingArea(), Qt::Key_V);
  auto* spin = window.findChild<QDialog*>(QStringLiteral("frmSpin"));
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(spin->isVisible());
  QTest::mouseClick(spin->findChild<QPushButton*>(QStringLiteral("btnISO")), Qt::LeftButton);
  EXPECT_EQ(spin->findChild<QLabel*>(QStringLiteral("pnlRotation"))->text(), QStringLiteral("315"));
  EXPECT_EQ(spin->findChild<QLabel*>(QStringLiteral("pnlTilt"))->text(), QStringLiteral("60"));
  EXPECT_TRUE(spin->isVisible());
  QTest::mouseClick(spin->findChild<QPushButton*>(QStringLiteral("btnSET")), Qt::LeftButton);
  EXPECT_FALSE(spin->isVisible());
  EXPECT_TRUE(window.app().view.viewISOTicked);
  EXPECT_NEAR(window.app().view.tilt, 60 * M_PI / 180, 1e-9);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("mnuWISO"))->isChecked());
  window.close();
}

}  // namespace

namespace {

// Chained by a pick and the chain key, the outline turns to the chain
// colour; what stays free keeps colours no chain, group or stop mark shares,
// so that what is chained can be told from what is not.
TEST_F(WindowTest, ChainedElementsStandOutFromFreeOnes) {
  start(kPunch);
  zkapp::DrawingArea& area = window->drawingArea();
  const zk::SpecialColours& special = window->app().palette.special;
  EXPECT_EQ(pixelsOf(special.chain), 0) << "nothing is chained yet";
  const int freeOutline = pixelsOf(zk::PaletteColour(15));
  const zk::ScreenMap map = zk::ScreenMap::For(window->app().view, zk::kMainWindow, window->app().display);
  const zk::Pixel side = map.toScreen(0, 25, 0);  // the outline's left side
  QTest::keyClick(&area, Qt::Key_C);
  QTest::qWait(150);
  QTest::mouseMove(&area, QPoint(side.x, side.y));
  QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, QPoint(side.x, side.y));
  QTest::keyClick(&area, Qt::Key_C);
  QCoreApplication::processEvents();
  window->app().redraw();
  EXPECT_GT(pixelsOf(special.chain), 500) << "the outline in the chain colour";
  EXPECT_LT(pixelsOf(zk::PaletteColour(15)), freeOutline / 4) << "hardly any white left: the outline is chained";
  EXPECT_GT(pixelsOf(zk::PaletteColour(10)), 50) << "the hole stays free, in its own colour";
  EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

// The first start, with no size saved, opens on most of the screen;
// afterwards the size the user left it in.
TEST(WindowStart, TheFirstStartUsesTheScreenAndLaterOnesTheSavedSize) {
  zk::test::TempDir home;
  const zk::Environment env = zk::test::IsolatedEnvironment(home);
  zk::RegistryStore store(zk::RegistryFilePath(env));
  const QRect screen(0, 0, 1600, 1000);
  const QRect first = zkapp::StartRect(store, screen);
  EXPECT_GE(first.width(), 1400);
  EXPECT_GE(first.height(), 850);
  EXPECT_TRUE(screen.contains(first));
  EXPECT_EQ(first.center(), screen.center());

  ASSERT_TRUE(store.set("Display", "Width", std::to_string(720 * 15)));
  ASSERT_TRUE(store.set("Display", "Height", std::to_string(560 * 15)));
  EXPECT_EQ(zkapp::StartRect(store, screen).size(), QSize(720, 560));

  // The window itself opens at that rectangle for the screen it is on.
  zk::test::TempDir fresh;
  const zk::Environment freshEnv = zk::test::IsolatedEnvironment(fresh);
  MainWindow window(freshEnv);
  window.host().fileHook = [](const zk::FileRequest&) { return zk::FileAnswer{}; };
  window.start("");
  QCoreApplication::processEvents();
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_GE(window.width(), avail.width() * 85 / 100);
  EXPECT_GE(window.height(), avail.height() * 85 / 100);
  window.app().store.modified = false;
  window.close();
}

TEST_F(WindowTest, TheWindowRectangleIsSavedOnCloseAndRestoredAtStart) {
  start(kPunch);
  window->resize(720, 560);
  window->move(30, 45);
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->close());

  zk::Environment env = window->app().env;
  const zk::RegistryValues saved = zk::ReadRegistryValues(zk::RegistryStore(zk::RegistryFilePath(env)));
  EXPECT_EQ(saved.window.width, 720 * 15);
  EXPECT_EQ(saved.window.height, 560 * 15);
  EXPECT_EQ(saved.size, zk::WindowState::Normal);

  window = std::make_unique<MainWindow>(env);
  window->host().fileHook = [](const zk::FileRequest&) { return zk::FileAnswer{}; };
  start("");
  EXPECT_EQ(window->size(), QSize(720, 560));
}

}  // namespace

namespace {

// The tabbed toolpath dialog's setup boxes act when the focus leaves them,
// before OK: the window tells the core as the user tabs on.
TEST_F(WindowTest, LeavingATabbedSetupBoxAppliesItAtOnce) {
  start(kPunch);
  const std::string job = home.file("job.pst");
  window->host().fileHook = [job](const zk::FileRequest&) {
    zk::FileAnswer a;
    a.accepted = true;
    a.path = job;
    return a;
  };
  window->app().settings.zelkoraV5Style = true;
  zk::Controller& c = window->controller();
  ASSERT_TRUE(c.activate("tbButton", 10));  // machining mode
  ASSERT_TRUE(c.activate("btnToolPath", -1));
  QCoreApplication::processEvents();
  if (auto* number = window->findChild<QDialog*>(QStringLiteral("frmProgramNumber")); number && number->isVisible()) {
    c.dialog().field("txtSingle")->text = "7";
    c.dialogResult(true);
    QCoreApplication::processEvents();
  }
  auto* dialog = window->findChild<QDialog*>(QStringLiteral("frmWire"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  auto* offset = qobject_cast<zkapp::ValueDialog*>(dialog)->field("Text1(0)");
  ASSERT_NE(offset, nullptr);
  offset->setFocus();
  offset->selectAll();
  QTest::keyClicks(offset, QStringLiteral("5"));
  EXPECT_NE(window->app().machining.toolNumber, "5");
  QTest::keyClick(offset, Qt::Key_Tab);  // on to the next box
  EXPECT_EQ(window->app().machining.toolNumber, "5");
  EXPECT_EQ(window->app().reg.wireToolInUse, 5);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->focusWidget(), offset) << "the focus went on, not back to the box left";
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

}  // namespace

// The layer button opens the Layers dialog, a swatch's double click the
// Colour Selector, the right button on "Visible" toggles all; accepting
// shows the layer's name on the button and its colour on the colour bar.
TEST_F(WindowTest, TheLayerButtonAndTheColourBarOpenTheirDialogs) {
  start(kPunch);
  auto* layerBox = window->findChild<QPushButton*>(QStringLiteral("LayerBox"));
  ASSERT_NE(layerBox, nullptr);
  EXPECT_EQ(layerBox->text().toStdString(), window->app().drawing.layers.names[0]);
  QTest::mouseClick(layerBox, Qt::LeftButton);
  auto* layers = window->findChild<QDialog*>(QStringLiteral("frmLayer"));
  ASSERT_NE(layers, nullptr);
  ASSERT_TRUE(layers->isVisible());
  auto* name = layers->findChild<QLineEdit*>(QStringLiteral("txtLayer(2)"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->maxLength(), 16);

  auto* visible = layers->findChild<QPushButton*>(QStringLiteral("SSPanel2"));
  QTest::mouseClick(visible, Qt::RightButton);
  QTest::mouseClick(visible, Qt::RightButton);  // all on, then all off but the chosen layer
  EXPECT_TRUE(window->app().store.layerVisible[0]);
  EXPECT_FALSE(window->app().store.layerVisible[2]);
  EXPECT_FALSE(layers->findChild<QCheckBox*>(QStringLiteral("chkVisable(2)"))->isChecked());

  QTest::mouseDClick(layers->findChild<QPushButton*>(QStringLiteral("pctColour(2)")), Qt::LeftButton);
  auto* colours = window->findChild<QDialog*>(QStringLiteral("frmColour"));
  ASSERT_NE(colours, nullptr);
  ASSERT_TRUE(colours->isVisible());
  QTest::mouseDClick(colours->findChild<QPushButton*>(QStringLiteral("pnlColour(10)")), Qt::LeftButton);
  EXPECT_FALSE(colours->isVisible());
  ASSERT_TRUE(layers->isVisible());
  EXPECT_EQ(window->app().drawing.layers.colours[2], 10);

  QTest::mouseClick(layers->findChild<QRadioButton*>(QStringLiteral("selLayerOn(2)")), Qt::LeftButton);
  QTest::mouseClick(layers->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
  EXPECT_FALSE(layers->isVisible());
  EXPECT_EQ(window->app().drawing.currentLayer, 2);
  EXPECT_EQ(layerBox->text().toStdString(), window->app().drawing.layers.names[2]);
  auto* bar = window->findChild<QLabel*>(QStringLiteral("ColourBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->styleSheet().indexOf(QColor(0, 255, 0).name()), -1) << bar->styleSheet().toStdString();
  EXPECT_TRUE(unexpected.empty());
}
namespace {

// The Settings and login dialogs in the window: tabs, the list box of users
// with its double click, and what the window takes from the settings.
TEST_F(WindowTest, SettingsAndLoginDialogsDriveTheWindow) {
  zk::test::WriteFileBytes(home.file("Zelkora V5.INI"), "[Options]\nAllowPathChanges=1\n[ToolPathWire]\nDrawDelay=20\n");
  start(kPunch);
  EXPECT_EQ(window->toolBarArea(window->selectBar()), Qt::RightToolBarArea);
  EXPECT_EQ(window->drawingArea().cursor().shape(), Qt::CrossCursor);

  action("mnuHSettings")->trigger();
  QCoreApplication::processEvents();
  auto* settings = qobject_cast<zkapp::ValueDialog*>(window->findChild<QDialog*>(QStringLiteral("frmOptions")));
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->isVisible());
  auto* bar = settings->findChild<QCheckBox*>(QStringLiteral("chkOptions(0)"));
  ASSERT_NE(bar, nullptr);
  bar->click();
  settings->findChild<QRadioButton*>(QStringLiteral("optMouse(0)"))->click();
  auto* tabs = settings->findChild<QTabBar*>(QStringLiteral("tbsOptions"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  emit tabs->tabBarClicked(2);  // Wire
  QCoreApplication::processEvents();
  QLineEdit* delay = settings->field("txtWireDelay");
  ASSERT_NE(delay, nullptr);
  delay->setText(QStringLiteral("5000"));
  settings->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(settings->isVisible());
  EXPECT_EQ(window->toolBarArea(window->selectBar()), Qt::LeftToolBarArea);
  EXPECT_EQ(window->toolBarArea(window->toggleBar()), Qt::LeftToolBarArea);
  EXPECT_EQ(window->drawingArea().cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->drawTimer()->interval(), 10);
  EXPECT_EQ(window->app().settings.drawDelay, 5000);

  // A new user, then a double click on his name logs him in again.
  action("mnuUserCurrent")->trigger();
  QCoreApplication::processEvents();
  auto* login = qobject_cast<zkapp::ValueDialog*>(window->findChild<QDialog*>(QStringLiteral("frmLogin")));
  ASSERT_NE(login, nullptr);
  login->field("txtUser")->setText(QStringLiteral("Kim"));
  login->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(settings->isVisible());  // the new user's settings
  settings->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->app().settings.currentUser, "Kim");
  EXPECT_EQ(window->toolBarArea(window->selectBar()), Qt::LeftToolBarArea) << "the bar side of the dialog shown";

  zk::IniFile(home.file("Zelkora V5.INI")).write("KimOptions", "BarLeft", "0");
  action("mnuUserCurrent")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(login->windowTitle(), QStringLiteral("User - Kim"));
  // The controls of the first showing go once events run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* users = login->findChild<QListWidget*>(QStringLiteral("lstUsers"));
  ASSERT_NE(users, nullptr);
  ASSERT_EQ(users->count(), 1);
  QListWidgetItem* kim = users->item(0);
  emit users->itemDoubleClicked(kim);
  QCoreApplication::processEvents();
  EXPECT_FALSE(login->isVisible());
  EXPECT_EQ(window->toolBarArea(window->selectBar()), Qt::RightToolBarArea);
  // Only the folders the settings name and nobody made were asked about.
  for (const std::string& m : unexpected)
    EXPECT_EQ(m, "Required Directory Missing: Create folder structure and continue?");
}

// The browser in the window: the page shows before its pictures are made,
// the idle timer makes them while events run, Esc stops it and leaves the
// window up, and a right click offers the pop-up menu whose Open opens the
// drawing clicked.
TEST_F(WindowTest, TheBrowserFillsItsPageBetweenEventsAndOpensFromItsPopUp) {
  zk::test::TempDir drawings;
  for (int i = 0; i < 6; ++i)
    std::filesystem::copy_file(kPunch, drawings.file("part" + std::to_string(i) + ".geo"));
  zk::test::WriteFileBytes(home.file("Zelkora V5.INI"), "[Options]\nBrowseSorted=1\n");
  start("");
  window->app().folders.geometry = drawings.path().string();
  action("mnuFBrowse")->trigger();
  auto* browser = qobject_cast<zkapp::ValueDialog*>(window->findChild<QDialog*>(QStringLiteral("frmBrowse")));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(browser->isVisible());
  EXPECT_TRUE(window->idleTimer()->isActive()) << "the page shows with its pictures still to be made";
  const auto made = [&] {
    int n = 0;
    for (int i = 0; i < 6; ++i)
      n += std::filesystem::exists(drawings.file(".TMB/PART" + std::to_string(i) + ".TMB"));
    return n;
  };
  EXPECT_EQ(made(), 0);
  // A pass of the event loop runs a step: one picture, then the events again.
  for (int i = 0; i < 100 && made() == 0; ++i) QCoreApplication::processEvents();
  const int before = made();
  EXPECT_GE(before, 1);
  EXPECT_LT(before, 6);
  QTest::keyClick(browser, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(browser->isVisible()) << "Esc stops the filling, not the browser";
  EXPECT_FALSE(window->idleTimer()->isActive());
  EXPECT_EQ(made(), before);

  std::vector<std::string> offered;
  window->host().popupHook = [&](const zk::PopupMenu& menu) {
    for (const zk::PopupEntry& e : menu.entries) offered.push_back(e.caption);
    return std::string("mnuBOpen");
  };
  auto* cell = browser->findChild<QPushButton*>(QStringLiteral("picBMP(4)"));
  ASSERT_NE(cell, nullptr);
  QTest::mouseClick(cell, Qt::RightButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(offered, (std::vector<std::string>{"&Sort", "&Open", "&Delete", "&Cancel"}));
  EXPECT_FALSE(browser->isVisible());
  EXPECT_EQ(std::filesystem::path(window->app().fileName()).filename().string(), "part4.geo");
  EXPECT_TRUE(unexpected.empty());
}

}  // namespace
