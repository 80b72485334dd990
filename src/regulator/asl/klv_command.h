// The base of everything the machine asks of the stitch-regulator foot: the
// byte commands (one request, one answer) and the activities that run a
// sequence of them. It fixes how a command hears from the link's reader and
// writer, how often it repeats itself, and how it reports.
//
// Repetitions: within one execution a command makes at most three attempts
// after wrong answers and, counted apart, at most three after time-outs;
// whether a UART error is repeated is the reader's count. Before a repeated
// request the command posts a reset of the point to the reader and a
// stream-sent event to the writer; since the link and the runners share one
// thread and one queue, both are handled before the repeated request.
//
// Reports: a command tells its owner (`IKLVFootCB`) its outcome first and
// its runner (`IKlvCommandExecutor`) that it is finished afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "regulator/asl/klv_callbacks.h"

namespace ASL {

class CKLVReader;
class CKLVWriter;

class CKlvCommand : public IKLVReaderCB, public IKLVWriterCB {
 public:
  // Neither is owned.
  CKlvCommand(CKLVReader* reader, CKLVWriter* writer) noexcept : reader_(reader), writer_(writer) {}
  CKlvCommand() noexcept = default;
  ~CKlvCommand() override = default;
  CKlvCommand(const CKlvCommand&) = delete;
  CKlvCommand& operator=(const CKlvCommand&) = delete;

  void onStreamRead() override {}
  // Repeats the request up to twice, then reports `commandTimeout`.
  void onTimeout() override;
  // Repeats the request or reports `commandFailed`, as the reader decided.
  void onStreamError(bool repeat) override;
  // Starts the command for the owner on the runner.
  virtual void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) = 0;
  // Repeats the request up to twice, then reports `commandFailed`.
  virtual void onWrongAnswer(const std::string& commandName, std::uint8_t firstCharacter);
  // Tells the runner that this command is finished.
  virtual void notifyExecuted();
  // Checks and decodes the answer.
  virtual void evaluateAnswer() {}

  void onStreamSent() override {}

  void resetCounters() noexcept {
    wrongAnswerCounter_ = 0;
    timeoutCounter_ = 0;
  }
  CKLVReader* getReader() const noexcept { return reader_; }
  CKLVWriter* getWriter() const noexcept { return writer_; }
  IKLVFootCB* getFootCB() const noexcept { return footCB_; }
  void setFootCB(IKLVFootCB* footCB) noexcept { footCB_ = footCB; }
  IKlvCommandExecutor* getExecutor() const noexcept { return executor_; }
  void setExecutor(IKlvCommandExecutor* executor) noexcept { executor_ = executor; }

 protected:
  static constexpr std::uint16_t kRepetitions = 2;

  // Posts a reset of the point to the reader and a stream-sent event to the
  // writer.
  void cleanLink();
  // Reports `commandDone` and finishes.
  void done();

  std::uint16_t wrongAnswerCounter_ = 0;
  std::uint16_t timeoutCounter_ = 0;

 private:
  CKLVReader* reader_ = nullptr;
  CKLVWriter* writer_ = nullptr;
  IKLVFootCB* footCB_ = nullptr;
  IKlvCommandExecutor* executor_ = nullptr;
};

}  // namespace ASL
