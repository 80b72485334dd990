// Named text logs: the line writer's room rules, and the logs written to
// files on request by channel messages from another thread.
#include "system/tcs/log_to_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "platform/oxf/event_flag.h"
#include "support/data_root.h"
#include "support/full_volume.h"
#include "support/host_double.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/trace_source.h"

namespace log_to_file_test {
namespace {

using oxf::VirtualClock;

// Checks the line writer on its own and then the named logs, from a traced line to the file on
// disk. A line is handed to the trace control's thread, kept there under its log's name, and taken
// out when a write message from the script thread names that log or gives an empty name; virtual
// time is drained between these steps because other threads do the work. In this first case 400
// characters leave 112 bytes of room, too few for 200 more but enough for the 12 of the notice.
TEST(LogToFileWriter, ATextThatDoesNotFitBecomesBufferFullWhileThereIsRoomForIt) {
  TCS::CLogToFileWriter line("a", nullptr);
  line.writeCString(std::string(400, 'x').c_str());
  line.writeCString(std::string(200, 'y').c_str());
  EXPECT_EQ(std::string(line.getText()), std::string(400, 'x') + "Buffer full!");
}

TEST(LogToFileWriter, AfterFiveHundredTenCharactersNothingMoreFits) {
  TCS::CLogToFileWriter line("a", nullptr);
  // 510 characters are the most a line takes. The notice, 12 characters long, does not fit here
  // either, so the text simply stops.
  line.writeCString(std::string(510, 'x').c_str());
  line.writeCString("z");
  line.writeString("z");
  EXPECT_EQ(std::string(line.getText()), std::string(510, 'x'));
}

TEST(LogToFileWriter, NumbersNeedMoreThanTenBytesOfRoom) {
  TCS::CLogToFileWriter line("a", nullptr);
  line.writeCString(std::string(502, 'x').c_str());  // 10 bytes of room left
  // Ten bytes are one too few for a number, whatever its printed length, so even 5 is dropped, and
  // no notice is added. The single character after them still fits.
  line.writeLong(5).writeULong(1).writeFloat(1.0f).writeDouble(1.0);
  EXPECT_EQ(std::string(line.getText()), std::string(502, 'x'));
  line.writeChar('c');
  EXPECT_EQ(std::string(line.getText()), std::string(502, 'x') + "c");
  TCS::CLogToFileWriter other("a", nullptr);
  other.writeCString(std::string(502, 'x').c_str());
  other.writeCString("12345678");
  EXPECT_EQ(std::string(other.getText()), std::string(502, 'x') + "12345678");
}

TEST(LogToFileWriter, NumbersPrintWithTheirOwnSigns) {
  TCS::CLogToFileWriter line("a", nullptr);
  // 1.005f is stored slightly below 1.005, so two decimals give 1.00 and not 1.01. The unsigned
  // 32-bit maximum prints as signed, and a bool as a digit, unlike in the decoded binary log.
  line.writeULong(4294967295u).writeCString(" ").writeShort(-2).writeCString(" ").writeUShort(65535)
      .writeCString(" ").writeFloat(1.005f).writeCString(" ").writeBool(true);
  EXPECT_EQ(std::string(line.getText()), "-1 -2 65535 1.00 1");
}

class WriteSender final : public TCS::CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileSender {};
class EnableSender final : public TCS::CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender {};

// Runs the manager without an answering host, with one script thread that owns both message
// senders. TearDown first lets queued work finish, then removes the senders, the manager and the
// sink, which captures this fixture, and after them the folder.
class NamedLogs : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    host_ = std::make_unique<vyxtest::CHostDouble>();
    TCSI::setStdOutLineSink([this](std::string_view line) { lines_.emplace_back(line); });
    mgr_ = new TCS::CTraceControlMGR();
    mgr_->registerWithThreadManager();
    mgr_->create();
    // Passes the 2000 ms wait for a host; before that, printed lines would be held back and lines_
    // would stay empty.
    VirtualClock::advance(2010);  // no host: lines are printed
    MSGI::startMessageDelivery();
    script_ = &thread("script", 20);
    writer_ = makeOn<WriteSender>(*script_);
    enabler_ = makeOn<EnableSender>(*script_);
  }
  void TearDown() override {
    VirtualClock::drain();
    writer_.reset();
    enabler_.reset();
    delete mgr_;
    TCSI::setStdOutLineSink(nullptr);
    host_.reset();
    root_.reset();
    ChannelRuntime::TearDown();
  }

  TCS::CLogToFileController& logs() { return *mgr_->getController()->getLogToFileController(); }
  // The temporary writer is destroyed at the end of the statement, which completes the line; a
  // test drains before it counts on the log holding it.
  void line(const char* log, const char* text) { TCSI::openTraceLineRaw(log)->writeCString(text); }
  void requestWrite(const std::string& prefix, const std::string& name) {
    script_->run([&] { writer_->send(prefix, name); });
    VirtualClock::drain();
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CHostDouble> host_;
  TCS::CTraceControlMGR* mgr_ = nullptr;
  std::vector<std::string> lines_;
  vyxtest::CRunner* script_ = nullptr;
  std::unique_ptr<WriteSender> writer_;
  std::unique_ptr<EnableSender> enabler_;
};

TEST_F(NamedLogs, EnableMessageSwitchesTheLogsOn) {
  EXPECT_FALSE(TCSI::isTraceControllerConnected());
  script_->run([&] { enabler_->send(true); });
  VirtualClock::drain();
  EXPECT_TRUE(TCSI::isTraceControllerConnected());
}

TEST_F(NamedLogs, OneLogIsWrittenWithCrLfBehindBackslashFoldersAndOthersStay) {
  std::filesystem::create_directories(root_->file("logs/run"));
  line("a", "first");
  line("b", "other");
  line("a", "second");
  VirtualClock::drain();
  // A prefix is accepted with or without a separator at its end and with either slash. Writing
  // takes the lines out of the store: of three, one remains after a is written.
  requestWrite("logs\\run", "a");
  EXPECT_EQ(root_->read("logs/run/a"), "first\r\nsecond\r\n");
  EXPECT_EQ(logs().getLineCount(), 1);
  requestWrite("logs/run/", "b");
  EXPECT_EQ(root_->read("logs/run/b"), "other\r\n");
}

TEST_F(NamedLogs, AnEmptyNameWritesEveryLog) {
  line("b", "bee");
  line("a", "ay");
  VirtualClock::drain();
  // The folder does not exist yet, so this request fails for both logs and must leave their lines
  // for the second one.
  requestWrite("out", "");
  std::filesystem::create_directories(root_->file("out"));
  requestWrite("out", "");
  EXPECT_EQ(root_->read("out/a"), "ay\r\n");
  EXPECT_EQ(root_->read("out/b"), "bee\r\n");
  EXPECT_EQ(logs().getLineCount(), 0);
}

TEST_F(NamedLogs, AnEmptyNameWritesTheLogsInNameOrderAFirstThenB) {
  line("b", "bee");
  line("a", "ay");
  VirtualClock::drain();
  requestWrite("missing", "");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "TCS/Error/Default> Failed to create LogFile: missing/a\n",
                        "TCS/Error/Default> Failed to create LogFile: missing/b\n"}));
  EXPECT_EQ(logs().getLineCount(), 2) << "lines whose file could not be made stay kept";
}

TEST_F(NamedLogs, ALogThatCannotBeWrittenIsReportedWithItsReasonAndItsLinesStayKept) {
  std::filesystem::create_directories(root_->file("out"));
  root_->write("out/a", "earlier\r\n");
  line("a", "ay");
  VirtualClock::drain();
  {
    // The volume is full just inside this block. The failed attempt must leave the earlier file as
    // it was and keep the line, so that the same request succeeds afterwards and replaces the
    // file.
    vyxtest::CFullVolume full;
    requestWrite("out", "a");
  }
  EXPECT_EQ(lines_, (std::vector<std::string>{"TCS/Error/Default> Failed to write LogFile: " +
                                              root_->file("out/a") +
                                              " cannot be written: No space left on device\n"}));
  EXPECT_EQ(root_->read("out/a"), "earlier\r\n");
  EXPECT_EQ(logs().getLineCount(), 1);
  requestWrite("out", "a");
  EXPECT_EQ(root_->read("out/a"), "ay\r\n");
  EXPECT_EQ(logs().getLineCount(), 0);
}

TEST_F(NamedLogs, ALineWithoutALogNameIsOneMoreLogNotAllLogsAgain) {
  line("", "nameless");
  line("a", "ay");
  VirtualClock::drain();
  // The empty name sorts ahead of a and gives a path that ends in the slash. If it were taken as a
  // request for all logs, a would be reported twice.
  requestWrite("missing", "");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "TCS/Error/Default> Failed to create LogFile: missing/\n",
                        "TCS/Error/Default> Failed to create LogFile: missing/a\n"}));
  std::filesystem::create_directories(root_->file("out"));
  requestWrite("out", "");
  EXPECT_EQ(root_->read("out/a"), "ay\r\n");
  EXPECT_EQ(lines_.back(), "TCS/Error/Default> Failed to create LogFile: out/\n")
      << "a folder is no file: the nameless log's lines are not taken";
  EXPECT_EQ(logs().getLineCount(), 1);
}

TEST_F(NamedLogs, APathLeavingTheDataRootFailsAndKeepsTheLines) {
  line("a", "kept");
  VirtualClock::drain();
  requestWrite("..\\outside", "a");
  EXPECT_EQ(lines_, std::vector<std::string>{"TCS/Error/Default> Failed to create LogFile: ../outside/a\n"});
  EXPECT_EQ(logs().getLineCount(), 1);
}

TEST_F(NamedLogs, LinesWrittenWhileTheTraceThreadIsBusyAreAllKeptInOrder) {
  vyxtest::CRunner onTraceThread(mgr_->getController()->getReactiveThread());
  oxf::OMOSEventFlag gate;
  // Holds the trace thread until the gate is signalled, so the 300 lines pile up instead of being
  // taken one by one.
  onTraceThread.post([&gate] { gate.wait(); });
  VirtualClock::drain();
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    line("a", std::to_string(i).c_str());
    expected += std::to_string(i) + "\r\n";
  }
  gate.signal();
  VirtualClock::drain();
  std::filesystem::create_directories(root_->file("busy"));
  requestWrite("busy", "a");
  EXPECT_EQ(root_->read("busy/a"), expected);
}

TEST_F(NamedLogs, TheLineAfterSixThousandDropsTheOldest) {
  // Just the first line belongs to the log named first; the extra line after the loop pushes it
  // out. The calls go straight to the controller, so nothing needs draining.
  for (int i = 0; i < TCS::kMaxKeptLines; ++i) {
    std::unique_ptr<char[]> text(new char[2]{'o', '\0'});
    logs().addLine(i == 0 ? "first" : "rest", std::move(text));
  }
  logs().addLine("rest", std::unique_ptr<char[]>(new char[2]{'n', '\0'}));
  EXPECT_EQ(logs().getLineCount(), TCS::kMaxKeptLines);
  std::filesystem::create_directories(root_->file("o"));
  requestWrite("o", "first");
  EXPECT_TRUE(root_->exists("o/first"));
  EXPECT_EQ(root_->read("o/first"), "") << "no line of that log is left";
  EXPECT_EQ(logs().getLineCount(), TCS::kMaxKeptLines);
}

}  // namespace
}  // namespace log_to_file_test
