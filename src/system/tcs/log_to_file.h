// Named text logs: lines of up to 512 bytes kept in memory under a log name
// (at most 6000 lines over all names, the oldest dropped first) and written
// to a text file, CR LF after each line, when a `CMsgTCSWriteLogToFile` asks
// for it.
//
// Callers test `TCSI::isTraceControllerConnected` (the enable flag, set by
// `CMsgTCSEnableLogToFile`) and then write a line through the writer that
// `TCSI::openTraceLineRaw` gives them; releasing the writer hands the line to
// the controller's inbox, which one wake-up at a time empties on the
// controller's thread. A burst thus keeps its newest lines like any other
// time, instead of losing lines to a full queue.
//
// Threads: the controller and its message receivers run on the trace
// controller's thread; a writer belongs to the thread that opened it. Files
// go through the file-access service, so a path that leaves the data root
// cannot be written and fails like any other file that cannot be created.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/bti/typed_writer.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_messages.h"

namespace FSAI {
class IAbstractFactory;
}

namespace TCS {

class CLogToFileController;

inline constexpr std::int32_t kLogLineSize = 512;
inline constexpr std::int32_t kMaxKeptLines = 6000;

// Wakes the controller to take the lines in its inbox (one is queued at a
// time).
struct evTCSLogToFile final : oxf::OMEvent {
  evTCSLogToFile() : OMEvent(evTCSLogToFileId) {}
};

// One line of a named log, written as text into a 512-byte buffer; what does
// not fit is left out ("Buffer full!" for a text that does not fit).
class CLogToFileWriter final : public BTI::ITypedWriter,
                               public MMU::CPagePooled<CLogToFileWriter, "CLogToFileWriter"> {
 public:
  // The log name is not copied. With no controller the line is discarded.
  CLogToFileWriter(const char* logName, CLogToFileController* controller);
  ~CLogToFileWriter() override;

  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char value) override;
  ITypedWriter& writeCString(const char* text) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override { return number(value); }
  ITypedWriter& writeULong(std::uint32_t value) override { return number(static_cast<std::int32_t>(value)); }
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override { return number(value); }
  ITypedWriter& writeLong(std::int32_t value) override { return number(value); }
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t value) override { return writeChar(static_cast<char>(value)); }
  void setPosition(std::int32_t position) override;
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

  // The line so far.
  const char* getText() const noexcept { return buffer_.get(); }

 private:
  std::int32_t room() const noexcept { return kLogLineSize - used_; }
  void append(const char* text, std::int32_t length);
  ITypedWriter& number(std::int32_t value);
  // A printed number or real, only with more than 10 bytes of room and when
  // it fits with its terminator.
  ITypedWriter& printed(const char* text, std::int32_t length);

  std::unique_ptr<char[]> buffer_;
  std::int32_t used_ = 0;
  const char* logName_;
  CLogToFileController* controller_;
};

class CLogToFileController_running final : public oxf::OMLeafState {
 public:
  CLogToFileController_running(CLogToFileController& c, oxf::OMOrState& parent);
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CLogToFileController& c_;
};

class CLogToFileController final : public oxf::OMReactive,
                                   public CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileReceiver {
 public:
  // Built on its thread: its message receivers run there.
  explicit CLogToFileController(oxf::OMThread* thread);
  ~CLogToFileController() override;

  void addLine(const char* logName, std::unique_ptr<char[]> text);
  // Hands a line over from any thread.
  void handOver(const char* logName, std::unique_ptr<char[]> text);
  // Adds the lines handed over (the controller's thread).
  void takeHandedOver();
  void writeLogToFile(const std::string& prefix, const std::string& name);
  bool isEnabled() const noexcept { return enabled_.load(); }
  std::int32_t getLineCount() const noexcept { return count_; }

  void onMessage(CMsgTCSWriteLogToFile& message) override;

  oxf::OMComponentState root{*this, "CLogToFileController"};
  CLogToFileController_running running{*this, root};

 private:
  class CLogFileEnabler final : public CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileReceiver {
   public:
    explicit CLogFileEnabler(CLogToFileController& c) : c_(c) {}
    void onMessage(CMsgTCSEnableLogToFile& message) override { c_.enabled_.store(message.Enable); }

   private:
    CLogToFileController& c_;
  };

  // Writes the kept lines of one log (an empty name included) to its file.
  void writeOneLog(FSAI::IAbstractFactory& factory, const std::string& prefix,
                   const std::string& name);

  std::atomic<bool> enabled_{false};
  std::list<std::pair<std::string, std::unique_ptr<char[]>>> lines_;
  std::int32_t count_ = 0;
  std::unique_ptr<CLogFileEnabler> enabler_;
  // More lines than the logs keep are not worth keeping while they wait.
  oxf::OMInbox<std::pair<const char*, std::unique_ptr<char[]>>, evTCSLogToFile> inbox_{
      *this, static_cast<std::size_t>(kMaxKeptLines)};
};

}  // namespace TCS
