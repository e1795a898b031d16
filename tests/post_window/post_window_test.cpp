// The companion post window as the main program meets it: it posts the file
// it was started with, a notification on its channel makes it post the
// named file instead, "Close Zelkora V5" pokes "End|" into the main
// program's channel, and the program it shows is what it saves.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <unistd.h>

#include "base/companion_channel.h"
#include "post_window.h"
#include "test_env.h"

namespace zk {
namespace {

const std::string kShipped = std::string(ZK_SOURCE_DIR) + "/data/posts";

std::string Toolpath(const std::string& comment, double x) {
  const std::string h = "1 -1 0 1 1 0 4 0 2 0 0 0 0 0 0 0 0 2";
  return "15\r\n" + comment + "\r\n10\r\n" + h + "\r\n0\r\n41 " + std::to_string(x) + " 0 0 0\r\n1\r\n0 " +
         std::to_string(x) + " 10 0 2\r\n12\r\n" + h + " 5.165\r\n";
}

// Lets the window's events run until `done` or two seconds pass.
template <class F>
bool Until(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

struct PostWindowTest : ::testing::Test {
  test::TempDir dir;
  // A user no other run of the tests shares, so parallel runs do not meet.
  std::string user = "post-window-test-" + std::to_string(::getpid());
  zkpost::PostWindowSetup setup() {
    test::WriteFileBytes(dir.file("first.pst"), Toolpath("first part", 10));
    test::WriteFileBytes(dir.file("second.pst"), Toolpath("second part", 20));
    return {dir.file("first.pst"), {kShipped}, user};
  }
};

TEST_F(PostWindowTest, ANotificationOnItsChannelMakesItPostTheNamedFile) {
  zkpost::PostWindow w(setup());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Zelkora V5 Post"));
  ASSERT_TRUE(w.listening());
  EXPECT_EQ(w.job().toolpathPath, dir.file("first.pst"));
  ASSERT_TRUE(w.job().posted) << w.job().message;
  ASSERT_EQ(w.job().operations.size(), 1u);
  EXPECT_EQ(w.job().operations[0].comment, "first part");

  // The main program's side: connect, send the notification as one framed text.
  QLocalSocket main;
  main.connectToServer(QString::fromStdString(ChannelName(ChannelEnd::Post, user)));
  ASSERT_TRUE(main.waitForConnected(2000));
  const std::string frame = FrameText(PostNotifyText(dir.file("second.pst")));
  // In two pieces, as a socket may deliver it.
  main.write(frame.substr(0, 7).c_str());
  main.flush();
  QCoreApplication::processEvents();
  main.write(frame.substr(7).c_str());
  main.flush();
  ASSERT_TRUE(Until([&] { return w.job().toolpathPath == dir.file("second.pst"); }));
  ASSERT_TRUE(w.job().posted);
  EXPECT_EQ(w.job().operations[0].comment, "second part");
  EXPECT_NE(w.job().program.find("X20."), std::string::npos) << w.job().program;

  // Texts that are no notification leave it alone.
  main.write(FrameText("End|").c_str());
  main.flush();
  Until([] { return false; });
  EXPECT_EQ(w.job().toolpathPath, dir.file("second.pst"));
}

TEST_F(PostWindowTest, CloseZelkoraSendsEndToTheMainProgramsChannel) {
  QLocalServer main;
  const QString name = QString::fromStdString(ChannelName(ChannelEnd::Main, user));
  QLocalServer::removeServer(name);
  ASSERT_TRUE(main.listen(name));
  zkpost::PostWindow w(setup());
  QAction* close = w.findChild<QAction*>(QStringLiteral("closeMainProgram"));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->text(), QStringLiteral("Close Zelkora V5"));
  close->trigger();
  ASSERT_TRUE(Until([&] { return main.hasPendingConnections(); }));
  QLocalSocket* s = main.nextPendingConnection();
  ChannelReader reader;
  std::vector<std::string> texts;
  ASSERT_TRUE(Until([&] {
    s->waitForReadyRead(10);
    const QByteArray b = s->readAll();
    reader.feed(std::string_view(b.constData(), static_cast<size_t>(b.size())));
    for (std::string& t : reader.take()) texts.push_back(std::move(t));
    return !texts.empty();
  }));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(ParseIncoming(texts[0]), IncomingKind::End);
}

TEST_F(PostWindowTest, SavesTheProgramItShowsInTheChosenDialectAndNothingWhenPostingFailed) {
  zkpost::PostWindow w(setup());
  ASSERT_TRUE(w.selectDialect(QStringLiteral("tword")));
  ASSERT_TRUE(w.job().posted);
  EXPECT_NE(w.job().program.find("H001"), std::string::npos) << w.job().program;
  ASSERT_TRUE(w.saveProgram(QString::fromStdString(dir.file("out.nc"))));
  EXPECT_EQ(test::ReadFileBytes(dir.file("out.nc")), w.job().program);

  test::WriteFileBytes(dir.file("bad.pst"), "10\r\n1 -1 0 1 1 0 4 0 2 0 0 0 0 0 0 0 0 2\r\n3\r\n0 0 10 0 3 0 0 2\r\n");
  w.loadToolpath(QString::fromStdString(dir.file("bad.pst")));
  EXPECT_FALSE(w.job().posted);
  EXPECT_EQ(w.job().message, "Line 3: the arc's centre is not equally far from its two ends");
  EXPECT_FALSE(w.saveProgram(QString::fromStdString(dir.file("bad.nc"))));
}

}  // namespace
}  // namespace zk
