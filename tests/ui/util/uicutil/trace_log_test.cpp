/*
 * Checks the trace log model, which copies the recorded trace into a snapshot, offers it as a list
 * of entries and writes it to a file on the memory stick. The records are fixed when the snapshot
 * is taken, while the parameter block above them is read anew at each write. A write with no
 * snapshot yet takes one first. The fixture swaps in a recorded log as the trace control and
 * clears the remembered parameter values, because both are shared by the whole process.
 */
#include "ui/util/uicutil/trace_log.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "support/data_root.h"
#include "recorded_trace_control.h"

namespace trace_log_test {
namespace {

using TCSI::TraceLogEntry;
using UICUtil::CUITraceLog;

using uicutiltest::CRecordedLogMgr;

template <class V>
void publish(std::int32_t id, V value) {
  // Leaves the value where the writer finds it, as the last one published under this id.
  // Publishing the same id again replaces it in the next file.
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), nullptr, nullptr)));
}

// A data root with its memory stick, the recorded log as the trace control,
// and a trace log made the way its owner makes it.
class UITraceLog : public ::testing::Test {
 protected:
  UITraceLog() {
    std::filesystem::create_directories(root_.file("PC_CARD"));
    // Whatever trace control was installed is remembered here and put back by the destructor, as
    // the recorded one ends with the fixture.
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&mgr_);
    PARI::detail::forgetLastParameterValues();
    model_->create();
  }
  ~UITraceLog() override {
    // The model is terminated while the recorded log is still installed. It is also the last
    // member declared, so it is destroyed before the log and the data root.
    model_->terminate();
    PARI::detail::forgetLastParameterValues();
    TCSI::ITraceControlMgr::setInstance(previous_);
  }
  void fixtureLog() {
    // The second field is the level: 1 is written as Fatal, 2 as Error, 3 as Warning, and 4 as
    // well as 0 as Info. The last field marks the record that the list shows as selected, here the
    // one from MAC.
    mgr_.log.records = {{"UIC", 2, "disk full", "WinThread", 0},
                        {"PLA", 1, "no screen", "Main", 0},
                        {"MAC", 3, "slow", "MacThread", 1},
                        {"???", 4, "hello", "T", 0},
                        {"SYM", 0, "zero", "Sym", 0}};
  }
  void fixtureParameters() {
    // The values cover each way of formatting: a list has a space after every number, -1.256 is
    // rounded to -1.26, and a text is cut after 60 characters, so "TAIL" must not appear.
    publish(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t>{3, -5});
    publish(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
    publish(PARI::SEW_OFFSET_X, -1.256f);
    publish(PARI::VYX_GUI_STYLE, std::int32_t{102});
    publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, false);
    publish(PARI::VYX_WELCOME_TEXT, std::string(60, 'a') + "TAIL");
    // A publication without a value is left out.
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_SCALE_Y, nullptr, nullptr, nullptr)));
  }
  std::string written() { return root_.read("PC_CARD/log.txt"); }

  vyxtest::CDataRoot root_;
  CRecordedLogMgr mgr_;
  TCSI::ITraceControlMgr* previous_ = nullptr;
  MMU::CRcPtr<CUITraceLog> model_{new CUITraceLog};
};

constexpr const char* kRecordLines =
    "!!Error:  UIC/WinThread>disk full\r\n"
    "!!Fatal:  PLA/Main>no screen\r\n"
    "!Warning: MAC/MacThread>slow\r\n"
    "Info:     ?\?\?/T>hello\r\n"
    "Info:     SYM/Sym>zero\r\n";

TEST_F(UITraceLog, TheFileHoldsTheParameterBlockAndOneLineAPerRecord) {
  fixtureLog();
  fixtureParameters();
  model_->getActionWriteSnapshotToUSBStick()->execute(0.0f);
  const std::string expected = std::string("*** Params Begin ***\r\n") +
                               "SEW_ELEMENT_POINTER_INDEX: 3 -5 \r\n"
                               "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
                               "SEW_OFFSET_X: -1.26\r\n"
                               "VYX_GUI_STYLE: 102\r\n"
                               "VYX_LOWER_THREAD_MONITOR_IS_ON: false\r\n"
                               "VYX_WELCOME_TEXT: " +
                               std::string(60, 'a') + "\r\n*** Params End ***\r\n" + kRecordLines;
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(mgr_.log.snapshots, 1) << "an empty snapshot is taken first";
}

TEST_F(UITraceLog, TwoWritesOfOneSnapshotShowTheParametersOfTheirMoment) {
  fixtureLog();
  model_->getActionDoSnapshot()->execute(0.0f);
  // The source is emptied after the snapshot, so the record lines can reach the file only from the
  // model's own copy.
  mgr_.log.records.clear();
  publish(PARI::VYX_GUI_STYLE, std::int32_t{1});
  model_->writeSnapshotToUSBStick();
  EXPECT_EQ(written(), std::string("*** Params Begin ***\r\nVYX_GUI_STYLE: 1\r\n*** Params End ***\r\n") +
                           kRecordLines);
  publish(PARI::VYX_GUI_STYLE, std::int32_t{2});
  model_->writeSnapshotToUSBStick();
  EXPECT_EQ(written(), std::string("*** Params Begin ***\r\nVYX_GUI_STYLE: 2\r\n*** Params End ***\r\n") +
                           kRecordLines);
  EXPECT_EQ(mgr_.log.snapshots, 1) << "the snapshot taken earlier is written as it is";
}

TEST_F(UITraceLog, AnEmptyLogGivesAnEmptyListAndOnlyTheParameterBlock) {
  model_->doSnapshot();
  EXPECT_EQ(mgr_.log.snapshots, 1);
  EXPECT_EQ(model_->getMax(), -1.0f);
  EXPECT_EQ(model_->getValue(), -1.0f);
  EXPECT_EQ(model_->getModelForValue(0.0f), nullptr);
  model_->writeSnapshotToUSBStick();
  // An empty parameter block still gets its begin and end lines, so the file is written even with
  // nothing to report.
  EXPECT_EQ(written(), "*** Params Begin ***\r\n*** Params End ***\r\n");
}

TEST_F(UITraceLog, WithoutTraceControllerTheSnapshotStaysEmpty) {
  fixtureLog();
  // The records are there but cannot be reached without a controller. The write still succeeds,
  // with just the parameter block.
  mgr_.withController = false;
  model_->writeSnapshotToUSBStick();
  EXPECT_EQ(written(), "*** Params Begin ***\r\n*** Params End ***\r\n");
}

TEST_F(UITraceLog, AnExistingFileIsReplaced) {
  // The old content is much longer than the 42 bytes that replace it, so a file overwritten in
  // place would show leftover x characters at its end.
  root_.write("PC_CARD/log.txt", std::string(500, 'x'));
  model_->writeSnapshotToUSBStick();
  EXPECT_EQ(written(), "*** Params Begin ***\r\n*** Params End ***\r\n");
}

TEST_F(UITraceLog, WithoutTheMemoryStickNothingIsWritten) {
  std::filesystem::remove_all(root_.file("PC_CARD"));
  fixtureLog();
  model_->writeSnapshotToUSBStick();
  EXPECT_FALSE(root_.exists("PC_CARD/log.txt"));
}

TEST_F(UITraceLog, TheListStandsOnTheNewestRecordAndTruncatesPositions) {
  fixtureLog();
  model_->doSnapshot();
  EXPECT_EQ(model_->getMin(), 0.0f);
  EXPECT_EQ(model_->getMax(), 4.0f);
  EXPECT_EQ(model_->getValue(), 4.0f);
  struct SCase {
    float value;
    const char* text;  // none: no entry
    bool pressed;
    bool selected;
  };
  // Positions are truncated toward zero: 2.9 gives 2 and 4.99 gives 4, while 5.0 is past the end
  // and -1.0 before the start. Entries of level 1 or 2 (PLA and UIC) count as pressed, and the
  // marked MAC record as selected.
  constexpr std::array kCases{SCase{2.9f, "MAC/MacThread>slow", false, true},
                              SCase{0.0f, "UIC/WinThread>disk full", true, false},
                              SCase{1.5f, "PLA/Main>no screen", true, false},
                              SCase{3.0f, "?\?\?/T>hello", false, false},
                              SCase{4.99f, "SYM/Sym>zero", false, false},
                              SCase{5.0f, nullptr, false, false},
                              SCase{-0.5f, "UIC/WinThread>disk full", true, false},  // truncated to 0
                              SCase{-1.0f, nullptr, false, false}};
  for (const SCase& c : kCases) {
    MMU::CRcPtr<UIF::CUIFPresentationModel> entry(model_->getModelForValue(c.value));
    if (c.text == nullptr) {
      EXPECT_TRUE(entry.isNull()) << c.value;
      continue;
    }
    ASSERT_FALSE(entry.isNull()) << c.value;
    EXPECT_EQ(std::string(entry->getTextProvider()->getText()), c.text) << c.value;
    EXPECT_EQ(entry->getTextProvider(), entry->getTextProvider()) << "made once";
    EXPECT_EQ(entry->isPressed(), c.pressed) << c.value;
    EXPECT_EQ(entry->isSelected(), c.selected) << c.value;
  }
}

TEST_F(UITraceLog, TheActionsLiveFromCreateToTerminate) {
  // The fixture's own model is already created, so a fresh one is needed to see the time before
  // create(), when the actions are null.
  CUITraceLog* other = new CUITraceLog;
  MMU::CRcPtr<CUITraceLog> held(other);
  EXPECT_EQ(other->getActionDoSnapshot(), nullptr);
  ASSERT_TRUE(other->create());
  EXPECT_NE(other->getActionDoSnapshot(), nullptr);
  EXPECT_NE(other->getActionWriteSnapshotToUSBStick(), nullptr);
  // One reference is `held`, the other was taken by create(). terminate() gives back the latter,
  // and `held` keeps the object alive for the last checks.
  EXPECT_EQ(other->getRefCount(), 2);
  other->terminate();
  EXPECT_EQ(other->getActionDoSnapshot(), nullptr);
  EXPECT_EQ(other->getRefCount(), 1);
}

}  // namespace
}  // namespace trace_log_test
