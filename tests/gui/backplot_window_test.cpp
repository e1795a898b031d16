// The backplot in the main window, on the offscreen platform: the toolbar
// button starts it on a chosen file, the drawing window's keys and the
// control window's buttons step it, the window's timer paces it, and the
// control window ends with the analysis.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <memory>

#include "../backplot/backplot_fixture.h"
#include "backplot_window.h"
#include "base/registry_store.h"
#include "base/registry_values.h"
#include "commands/backplot_session.h"
#include "commands/controller.h"
#include "drawing_area.h"
#include "exchange/backplot_dialog.h"
#include "main_window.h"
#include "program/application.h"
#include "test_env.h"

namespace {

using zkapp::MainWindow;

// Each test builds a main window in an isolated environment under a temporary home and loads the
// example punch.geo. Any question box is logged in `unexpected` and answered No, and file requests
// get an empty answer unless the test queues one.
class BackplotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::Environment env = zk::test::IsolatedEnvironment(home);
    window = std::make_unique<MainWindow>(env);
    window->host().answerHook = [this](const std::string& text, const std::string& title, int) {
      unexpected.push_back(title + ": " + text);
      return zk::mb::AnsNo;
    };
    window->host().fileHook = [](const zk::FileRequest&) { return zk::FileAnswer{}; };
    window->start(std::string(ZK_EXAMPLES_DIR) + "/punch.geo");
    // Lets the events posted while the window starts up run before the test begins.
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (window && window->isVisible()) {
      // The modified flag is cleared before the window closes, so the close meets an unchanged
      // store.
      window->app().store.modified = false;
      window->close();
    }
    window.reset();
  }
  zk::BackplotSession& session() { return window->controller().backplot(); }
  zkapp::BackplotWindow& analyse() { return *window->backplotWindow(); }
  // Looked up by object name; may be null, which the first test asserts against.
  QAction* backplotButton() { return window->findChild<QAction*>(QString::fromLatin1(zk::kBackplotControl)); }
  // Writes the small fixture job as toolpath text to die.pst in the temporary home; the temporary
  // stream is flushed and closed at the end of the statement, before the path is returned.
  std::string writeJob() {
    const std::string path = home.file("die.pst");
    std::ofstream(path, std::ios::binary) << zk::test::ToolpathText(zk::test::SmallJob());
    return path;
  }
  // Lets the window's timer run until the replay waits for input.
  void settle() {
    // The short wait gives the timer a chance to start before the wait for it to stop; the timeout
    // is five seconds.
    QTest::qWait(20);
    QTRY_VERIFY_WITH_TIMEOUT(!analyse().timer()->isActive(), 5000);
  }

  zk::test::TempDir home;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> unexpected;
};

TEST_F(BackplotWindowTest, StartedFromTheToolbarSteppedWithKeysItEndsWithTheAnalysis) {
  const std::string path = writeJob();
  // Queued so the file request raised by the toolbar button is answered with the job just written.
  window->host().queueFile({true, path, 1});
  ASSERT_NE(backplotButton(), nullptr);
  EXPECT_EQ(backplotButton()->text(), QStringLiteral("Backplot"));
  backplotButton()->trigger();

  ASSERT_TRUE(analyse().isVisible());
  EXPECT_EQ(analyse().windowTitle(), QStringLiteral("Plot"));
  EXPECT_TRUE(analyse().windowFlags() & Qt::WindowStaysOnTopHint);
  QCheckBox* simulate = analyse().checkBox(QString::fromLatin1(zk::kSimulateCheck));
  ASSERT_NE(simulate, nullptr);
  EXPECT_TRUE(simulate->isChecked());
  simulate->click();  // moves at once, so the test does not wait for the drawing
  EXPECT_FALSE(session().simulateFeedrate());
  settle();
  // After settling, exactly one move has been drawn although no key or button was pressed.
  EXPECT_EQ(session().drawn().size(), 1u);  // the first move comes without a key

  // The drawing window's keys: Space steps, the zoom letters are swallowed.
  zkapp::DrawingArea& area = window->drawingArea();
  const float scale = window->app().view.windows[zk::kMainWindow].now.scale;
  QTest::keyClick(&area, Qt::Key_Space);
  settle();
  EXPECT_EQ(session().drawn().size(), 2u);
  // H leaves the main window's scale and the move count unchanged, and the message panel still
  // shows the replay's current move text.
  QTest::keyClick(&area, Qt::Key_H);
  EXPECT_EQ(window->app().view.windows[zk::kMainWindow].now.scale, scale);
  EXPECT_EQ(session().drawn().size(), 2u);
  EXPECT_EQ(window->messagePanel()->text().toStdString(), session().replay()->moveText());

  // The control window's "Next move" button steps too.
  QToolButton* next = analyse().button(QString::fromLatin1(zk::kNextMoveButton));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->text(), QStringLiteral("Next move"));
  QTest::mouseClick(next, Qt::LeftButton);
  settle();
  EXPECT_EQ(session().drawn().size(), 3u);

  // "+" plots to the end.
  QTest::keyClick(&area, Qt::Key_Plus);
  QTRY_VERIFY_WITH_TIMEOUT(!session().running(), 5000);
  settle();
  EXPECT_EQ(analyse().windowTitle(), QStringLiteral("Backplot Complete"));
  EXPECT_TRUE(analyse().checkBox(QString::fromLatin1(zk::kPlotToEndCheck))->isChecked());
  EXPECT_EQ(analyse().analysisBox()->toPlainText(),
            QStringLiteral("<X0.0:10.0  Y0.0:10.0>\n"
                           "<Z0.0:0.0>\n"
                           "Rapid distance:22.0\n"
                           "Feed distance:35.91\n"
                           "Feed Time:37.71\n"
                           "Number of Tools used:1"));
  EXPECT_FALSE(next->isEnabled());
  // Once complete, the toolbar button reads "Cancel" and the analyse menu entry is disabled.
  EXPECT_EQ(backplotButton()->text(), QStringLiteral("Cancel"));
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mnuDAnalyse"))->isEnabled());

  // A double click copies the analysis.
  QTest::mouseDClick(analyse().analysisBox()->viewport(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), analyse().analysisBox()->toPlainText());

  // Closed, it keeps its place for the next time.
  analyse().move(70, 90);
  const QPoint place = analyse().pos();
  analyse().close();
  EXPECT_FALSE(session().shown());
  EXPECT_EQ(backplotButton()->text(), QStringLiteral("Backplot"));
  // The saved place is read back with the window's own size and a 4000 by 4000 area, large enough
  // that the point (70, 90) is read back as placed.
  const zk::DialogPosition kept = zk::ReadDialogPosition(*window->app().registry, zk::kAnalyseForm, analyse().width(),
                                                         analyse().height(), {0, 0, 4000, 4000});
  EXPECT_EQ(QPoint(kept.left, kept.top), place);
  EXPECT_TRUE(unexpected.empty());
}

// With simulation off the replay runs; triggering the toolbar button again switches it to stop at
// the next operation and checks that button in the control window.
TEST_F(BackplotWindowTest, EscapeStopsAndTheButtonMeansNextOperationWhileRunning) {
  window->host().queueFile({true, writeJob(), 1});
  backplotButton()->trigger();
  analyse().checkBox(QString::fromLatin1(zk::kSimulateCheck))->click();
  settle();
  ASSERT_TRUE(session().running());
  backplotButton()->trigger();
  EXPECT_EQ(session().replay()->mode(), zk::BackplotMode::ToNextOperation);
  EXPECT_TRUE(analyse().button(QString::fromLatin1(zk::kNextOperationButton))->isChecked());

  // Escape on the drawing area stops the replay and its timer, and leaves the ToolFileUsed entry
  // under PostProcessor empty.
  QTest::keyClick(&window->drawingArea(), Qt::Key_Escape);
  EXPECT_FALSE(session().running());
  EXPECT_TRUE(session().replay()->stopped());
  EXPECT_FALSE(analyse().timer()->isActive());
  EXPECT_TRUE(window->app().ini->read("PostProcessor", "ToolFileUsed").empty());
}

}  // namespace
