// The system log for the screen: a snapshot of the trace controller's log
// records as a scrollable list, and the two actions of the service screens:
// take a fresh snapshot, and write the snapshot with the current value of
// every parameter to "PC_CARD\log.txt" on the memory stick.
//
// The file is plain text with CR LF line ends: the parameter block between
// "*** Params Begin ***" and "*** Params End ***" ("KEY: value", keys in
// catalogue order, values cut to 60 characters), then one line per record:
// a 10-character prefix of its level and "source/thread>text".
//
// A snapshot blocks the calling thread until the trace controller, on its
// own thread, has read both log files into it (oldest first); the
// controller touches the snapshot only during that wait. A write of an
// empty snapshot takes one first; a snapshot taken earlier is written as it
// is.
//
// Threads: the screen window thread; the file is written there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/tcsi/trace_log_entry.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_action.h"

namespace UICUtil {

class CUITraceLog : public UIF::CUIFValueModel, public UICI::IUIThing {
 public:
  // One record as a list entry: errors and fatal errors in the pressed
  // look, warnings in the selected look.
  class CTraceEntry : public UIF::CUIFPresentationModel {
   public:
    explicit CTraceEntry(TCSI::TraceLogEntry record);
    ~CTraceEntry() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isPressed() override { return record_.level == 1 || record_.level == 2; }
    bool isSelected() override { return record_.level == 3; }
    const TCSI::TraceLogEntry& getRecord() const noexcept { return record_; }

   private:
    TCSI::TraceLogEntry record_;
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
  };

  // The file on the memory stick, relative to the data root.
  static constexpr const char* kFilePath = "PC_CARD\\log.txt";
  // The most characters of a value in the parameter block.
  static constexpr std::size_t kValueChars = 60;

  CUITraceLog();
  ~CUITraceLog() override;

  void doSnapshot();
  void writeSnapshotToUSBStick();

  class CActionDoSnapshot : public TModelAction<CUITraceLog, &CUITraceLog::doSnapshot> {
   public:
    // A null model is an assertion failure.
    explicit CActionDoSnapshot(CUITraceLog* model);
  };
  class CActionWriteSnapshotToUSBStick
      : public TModelAction<CUITraceLog, &CUITraceLog::writeSnapshotToUSBStick> {
   public:
    // A null model is an assertion failure.
    explicit CActionWriteSnapshotToUSBStick(CUITraceLog* model);
  };

  // The list stands on the newest record.
  float getMin() override { return 0.0f; }
  float getMax() override { return static_cast<float>(snapshot_.size()) - 1.0f; }
  float getValue() override { return getMax(); }
  // A new entry (count 0) over a copy of the record at the truncated index,
  // or none outside the snapshot.
  UIF::CUIFPresentationModel* getModelForValue(float value) override;

  bool create() override;
  void terminate() override;

  CActionDoSnapshot* getActionDoSnapshot() const noexcept { return doSnapshotAction_; }
  CActionWriteSnapshotToUSBStick* getActionWriteSnapshotToUSBStick() const noexcept { return writeAction_; }
  const std::vector<TCSI::TraceLogEntry>& getSnapshot() const noexcept { return snapshot_; }

  // The parameter block as it would be written now, without line ends.
  static std::vector<std::string> makeParameterBlock();
  // The 10-character prefix of a record's level.
  static const char* levelPrefix(std::int32_t level) noexcept;

 private:
  std::vector<TCSI::TraceLogEntry> snapshot_;
  CActionDoSnapshot* doSnapshotAction_ = nullptr;
  CActionWriteSnapshotToUSBStick* writeAction_ = nullptr;
};

}  // namespace UICUtil
