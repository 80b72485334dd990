#include "regulator/asl/klv_commands.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/klv_writer.h"
#include "regulator/asl/page.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kKlvCommandsSource = "asl/defaultconfig/cklvcommand";

bool isAsciiLetterOrDigit(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::int32_t signedWord(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

}  // namespace

// ---------------------------------------------------------------- bases

CKlvByteCommand::CKlvByteCommand(CKLVReader* reader, CKLVWriter* writer, std::uint8_t letter,
                                 std::int32_t answerLength, std::uint32_t timeoutMs, bool resetFirst) noexcept
    : CKlvCommand(reader, writer),
      letter_(letter),
      answerLength_(answerLength),
      timeoutMs_(timeoutMs),
      resetFirst_(resetFirst) {}

void CKlvByteCommand::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  setFootCB(footCB);
  setExecutor(executor);
  if (resetFirst_) getReader()->resetUartDevice();
  getWriter()->write(requestData(), requestLength(), this);
  getReader()->read(answer_.data(), answerLength_, this, timeoutMs_);
}

bool CKlvByteCommand::begins(std::uint8_t letter, const char* commandName) {
  if (first() == letter) return true;
  onWrongAnswer(commandName, first());
  return false;
}

void CKlvAckCommand::evaluateAnswer() {
  if (begins(kAck, name_)) done();
}

CKlvVersions& CKlvVersionsUser::versions() const {
  TCSI::assertThat(versions_ != nullptr, kKlvCommandsSource);
  return *versions_;
}

void CKlvIdentityCommand::evaluateAnswer() {
  if (!accepts(first())) {
    onWrongAnswer(name_, first());
    return;
  }
  const auto* characters = answer_.data() + 1;
  const auto count = static_cast<std::size_t>(getAnswerLength() - 1);
  const bool valid = std::all_of(characters, characters + count, isAsciiLetterOrDigit);
  store(first(), valid ? std::string(reinterpret_cast<const char*>(characters), count) : std::string("Invalid"));
  done();
}

void CKlvResolutionCommand::clearReadings() noexcept {
  lastReading_.fill(0);
  equalReadings_ = 0;
  differentReadings_ = 0;
}

void CKlvResolutionCommand::readAgain() {
  getWriter()->notifyStreamSent();
  getExecutor()->onCommandFailed(this, getFootCB());
}

void CKlvResolutionCommand::evaluateAnswer() {
  if (first() != requestData()[0]) {
    store(0.0F);
    onWrongAnswer(name_, first());
    return;
  }
  std::array<std::uint8_t, 4> reading{};
  std::copy_n(answer_.begin() + 1, reading.size(), reading.begin());
  if (reading == lastReading_) {
    ++equalReadings_;
    lastReading_ = reading;
    if (requiredEqualReadings_ > equalReadings_) {
      readAgain();
      return;
    }
    const auto bits = static_cast<std::uint32_t>((reading[0] << 24) | (reading[1] << 16) | (reading[2] << 8) |
                                                 reading[3]);
    const auto resolution = std::bit_cast<float>(bits);
    store(resolution);
    getFootCB()->resolutionIs(resolution);
    if (isTraceEnabled(TCSI::eTraceInfo)) openLine(TCSI::eTraceInfo)->writeCString(traceText_).writeFloat(resolution);
    notifyExecuted();
    return;
  }
  ++differentReadings_;
  if (differentReadings_ >= requiredEqualReadings_ + 1) {
    clearReadings();
    lastReading_ = reading;
    onWrongAnswer(name_, first());
    return;
  }
  lastReading_ = reading;
  readAgain();
}

// ---------------------------------------------------------------- commands

void CStartMeasurement::evaluateAnswer() {
  if (begins('s', "CStartMeasurement")) done();
}

void CSetAddress::setAddress(std::uint16_t wordAddress) noexcept {
  request_[1] = static_cast<std::uint8_t>(wordAddress >> 8);
  request_[2] = static_cast<std::uint8_t>(wordAddress & 0xFF);
}

bool CGetVersion::accepts(std::uint8_t letter) const { return letter == 'H' || letter == 'E' || letter == 'B'; }

void CGetVersion::store(std::uint8_t letter, const std::string& value) {
  if (letter == 'B') {
    versions().setBootloaderVersion(value);
  } else if (letter == 'E') {
    versions().setApplicationVersion(value);
  } else {
    versions().setHardwareRevision(value);
  }
}

void CGetChassisNumber::store(std::uint8_t /*letter*/, const std::string& value) {
  versions().setChassisNumber(value);
}

void CGetProductionDate::store(std::uint8_t /*letter*/, const std::string& value) {
  versions().setProductionDate(value);
}

void CGetSerialNumber::store(std::uint8_t /*letter*/, const std::string& value) { versions().setSerialNumber(value); }

void CGetMode::evaluateAnswer() {
  if (first() != 'p' && first() != 'a') {
    onWrongAnswer("CGetMode", first());
    return;
  }
  traceLine(TCSI::eTraceInfo, first() == 'p' ? "CR:Mode*p****************" : "CR:Mode*a****************");
  getFootCB()->modeIs(first());
  notifyExecuted();
}

void CGetMode::onTimeout() {
  getWriter()->notifyStreamSent();
  if (timeoutCounter_ < kRepetitions) {
    getExecutor()->onCommandTimeout(this, getFootCB());
    ++timeoutCounter_;
  } else {
    getFootCB()->commandTimeout();
    notifyExecuted();
  }
}

void CGetResolutionX::store(float resolution) { versions().setSensorResolutionX(resolution); }

void CGetResolutionY::store(float resolution) { versions().setSensorResolutionY(resolution); }

void CGetLed::evaluateAnswer() {
  if (!begins('L', "CGetLed")) return;
  if (answer_[1] > 1) {
    onWrongAnswer("CGetLed wrong data: ", answer_[1]);
    return;
  }
  getFootCB()->ledIs(answer_[1] == 1);
  notifyExecuted();
}

void CFillBuffer::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  TCSI::assertThat(page_ != nullptr, kKlvCommandsSource);
  const std::int32_t bytes = page_->getLength();
  if (bytes < 1 || bytes > kMaxPageBytes) {
    // Nothing of such a page goes to the foot.
    setFootCB(footCB);
    setExecutor(executor);
    footCB->commandFailed();
    notifyExecuted();
    return;
  }
  words_ = bytes / 2;
  request_[0] = 'M';
  request_[1] = static_cast<std::uint8_t>(words_);
  for (std::int32_t i = 0; i < 2 * words_; ++i) request_[static_cast<std::size_t>(i) + 2] = page_->getByte(i);
  CKlvByteCommand::execute(footCB, executor);
}

void CFillBuffer::fail() {
  getFootCB()->commandFailed();
  notifyExecuted();
}

void CFillBuffer::evaluateAnswer() {
  const std::int32_t start = (answer_[1] << 8) | answer_[2];
  const std::int32_t end = (answer_[3] << 8) | answer_[4];
  if (answer_[0] == words_ && start == page_->getAddress() && end == page_->getAddress() + words_) {
    done();
    return;
  }
  getReader()->resetUartDevice();
  getWriter()->notifyStreamSent();
  fail();
}

void CFillBuffer::onStreamError(bool /*repeat*/) {
  getWriter()->notifyStreamSent();
  fail();
}

void CGetSurfaceQuality::evaluateAnswer() {
  if (begins('Q', "CGetSurfaceQuality")) notifyExecuted();
}

void CReadProgrammMemory::evaluateAnswer() {
  TCSI::assertThat(page_ != nullptr, kKlvCommandsSource);
  // The page's words lie low byte first; a word the page does not hold
  // whole matches nothing.
  const bool inPage = index_ >= 0 && index_ + 1 < page_->getLength();
  if (inPage && answer_[0] == page_->getByte(index_ + 1) && answer_[1] == page_->getByte(index_)) {
    done();
    return;
  }
  if (isTraceEnabled(TCSI::eTraceError)) {
    openLine(TCSI::eTraceError)
        ->writeCString("KLV-Command execution command CReadProgrammMemory failed. First character:")
        .writeUChar(first());
  }
  getReader()->resetUartDevice();
  getWriter()->notifyStreamSent();
  getFootCB()->commandFailed();
  notifyExecuted();
}

void CGetPageSize::evaluateAnswer() {
  if (!begins('S', "CGetPageSize")) return;
  getFootCB()->pageSizeIs(answer_[1]);
  notifyExecuted();
}

void CGetXYData::evaluateAnswer() {
  if (!begins('Z', "CGetXYData")) return;
  if (firstAnswerSeen_) {
    getFootCB()->xyDataIs(signedWord(answer_[1], answer_[2]), signedWord(answer_[3], answer_[4]));
  } else {
    firstAnswerSeen_ = true;
    getFootCB()->xyDataIs(0, 0);
  }
  notifyExecuted();
}

}  // namespace ASL
