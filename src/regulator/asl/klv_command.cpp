#include "regulator/asl/klv_command.h"

#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_writer.h"

namespace ASL {
namespace {

constexpr const char* kUartTimeout = "KLV-Command execution:  Uart Timeout";

void traceWrongAnswer(std::int32_t level, const std::string& commandName, std::uint8_t firstCharacter) {
  if (!isTraceEnabled(level)) return;
  openLine(level)
      ->writeCString("KLV-Command execution command ")
      .writeString(commandName)
      .writeCString(" failed. First character:")
      .writeUChar(firstCharacter);
}

}  // namespace

void CKlvCommand::cleanLink() {
  reader_->resetUartDevice();
  writer_->notifyStreamSent();
}

void CKlvCommand::done() {
  footCB_->commandDone();
  notifyExecuted();
}

void CKlvCommand::notifyExecuted() { executor_->onCommandExecuted(this); }

void CKlvCommand::onWrongAnswer(const std::string& commandName, std::uint8_t firstCharacter) {
  cleanLink();
  if (wrongAnswerCounter_ < kRepetitions) {
    executor_->onCommandFailed(this, footCB_);
    traceWrongAnswer(TCSI::eTraceInfo, commandName, firstCharacter);
    ++wrongAnswerCounter_;
  } else {
    footCB_->commandFailed();
    notifyExecuted();
    traceWrongAnswer(TCSI::eTraceError, commandName, firstCharacter);
  }
}

void CKlvCommand::onTimeout() {
  cleanLink();
  if (timeoutCounter_ < kRepetitions) {
    executor_->onCommandTimeout(this, footCB_);
    traceLine(TCSI::eTraceInfo, kUartTimeout);
    ++timeoutCounter_;
  } else {
    traceLine(TCSI::eTraceError, kUartTimeout);
    footCB_->commandTimeout();
    notifyExecuted();
  }
}

void CKlvCommand::onStreamError(bool repeat) {
  writer_->notifyStreamSent();
  if (repeat) {
    executor_->onCommandFailed(this, footCB_);
  } else {
    footCB_->commandFailed();
    notifyExecuted();
  }
}

}  // namespace ASL
