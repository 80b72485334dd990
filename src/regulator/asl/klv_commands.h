// The byte protocol of the stitch-regulator foot, one class per request.
// Each command writes its request through the link's writer, asks the
// reader for an answer of the length the request fixes, checks and decodes
// the answer, and reports to its owner. Answers begin with the request's
// letter (or 's' for the measurement) or are the acknowledge 0x06; a foot
// that does not know a request answers 0x15, a wrong answer like any other.
//
// Requests are one constant letter, except four that are prepared before
// the command is queued, in storage shared by all objects of the class
// (`CGetVersion`, `CSetAddress`, `CSetLed`, `CCommand`), and the page load
// of `CFillBuffer`, built in its object. Every command reads its answer into
// its own object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "regulator/asl/klv_command.h"

namespace ASL {

class CKlvVersions;
class CPage;

inline constexpr std::uint8_t kAck = 0x06;

// A command of one request and one answer.
class CKlvByteCommand : public CKlvCommand {
 public:
  static constexpr std::size_t kMaxAnswerLength = 11;

  // Writes the request and asks for the answer.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void onStreamRead() override { evaluateAnswer(); }

  const std::uint8_t* getAnswer() const noexcept { return answer_.data(); }
  std::int32_t getAnswerLength() const noexcept { return answerLength_; }
  std::uint32_t getTimeoutMs() const noexcept { return timeoutMs_; }

 protected:
  // `resetFirst`: a reset of the point goes before every request.
  CKlvByteCommand(CKLVReader* reader, CKLVWriter* writer, std::uint8_t letter, std::int32_t answerLength,
                  std::uint32_t timeoutMs, bool resetFirst = false) noexcept;

  // The request; by default the one letter.
  virtual const std::uint8_t* requestData() const noexcept { return &letter_; }
  virtual std::int32_t requestLength() const noexcept { return 1; }

  std::uint8_t first() const noexcept { return answer_[0]; }
  // Whether the answer begins with the letter; otherwise a wrong answer
  // with that name.
  bool begins(std::uint8_t letter, const char* commandName);

  std::array<std::uint8_t, kMaxAnswerLength> answer_{};

 private:
  const std::uint8_t letter_;
  const std::int32_t answerLength_;
  const std::uint32_t timeoutMs_;
  const bool resetFirst_;
};

// A command whose answer is the acknowledge alone.
class CKlvAckCommand : public CKlvByteCommand {
 public:
  void evaluateAnswer() override;

 protected:
  CKlvAckCommand(CKLVReader* reader, CKLVWriter* writer, std::uint8_t letter, std::uint32_t timeoutMs,
                 const char* commandName, bool resetFirst = false) noexcept
      : CKlvByteCommand(reader, writer, letter, 1, timeoutMs, resetFirst), name_(commandName) {}

 private:
  const char* const name_;
};

// What the commands that fill the version record share.
class CKlvVersionsUser {
 public:
  void setVersions(CKlvVersions* versions) noexcept { versions_ = versions; }

 protected:
  // The record (none is an assertion failure).
  CKlvVersions& versions() const;

 private:
  CKlvVersions* versions_ = nullptr;
};

// A command that reads an identification string: the letter and a fixed
// number of characters, "Invalid" unless each is an ASCII letter or digit.
class CKlvIdentityCommand : public CKlvByteCommand, public CKlvVersionsUser {
 public:
  void evaluateAnswer() override;

 protected:
  CKlvIdentityCommand(CKLVReader* reader, CKLVWriter* writer, std::uint8_t letter, std::int32_t characters,
                      std::uint32_t timeoutMs, const char* commandName) noexcept
      : CKlvByteCommand(reader, writer, letter, characters + 1, timeoutMs), name_(commandName) {}
  virtual bool accepts(std::uint8_t letter) const = 0;
  virtual void store(std::uint8_t letter, const std::string& value) = 0;

 private:
  const char* const name_;
};

// A command that reads a sensor resolution, accepted only after N equal
// readings in a row.
class CKlvResolutionCommand : public CKlvByteCommand, public CKlvVersionsUser {
 public:
  void evaluateAnswer() override;
  void setRequiredEqualReadings(std::uint16_t readings) noexcept { requiredEqualReadings_ = readings; }
  std::uint16_t getRequiredEqualReadings() const noexcept { return requiredEqualReadings_; }
  // Both reading counters and the last reading back to 0; the owner clears
  // them before it queues the command.
  void clearReadings() noexcept;

  std::uint16_t getEqualReadings() const noexcept { return equalReadings_; }
  std::uint16_t getDifferentReadings() const noexcept { return differentReadings_; }

 protected:
  CKlvResolutionCommand(CKLVReader* reader, CKLVWriter* writer, std::uint8_t letter, const char* commandName,
                        const char* traceText) noexcept
      : CKlvByteCommand(reader, writer, letter, 5, 5000), name_(commandName), traceText_(traceText) {}
  virtual void store(float resolution) = 0;

 private:
  // Runs the request again, the counters as they are.
  void readAgain();

  const char* const name_;
  const char* const traceText_;
  std::array<std::uint8_t, 4> lastReading_{};
  std::uint16_t equalReadings_ = 0;
  std::uint16_t differentReadings_ = 0;
  std::uint16_t requiredEqualReadings_ = 0;
};

// '1': starts the measurement; the foot answers 's' and two data bytes and
// goes on sending frames of that form.
class CStartMeasurement final : public CKlvByteCommand {
 public:
  CStartMeasurement(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, '1', 3, 400) {}
  void evaluateAnswer() override;
};

// '@' and a word address, high byte first.
class CSetAddress final : public CKlvAckCommand {
 public:
  CSetAddress(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvAckCommand(reader, writer, '@', 100, "CSetAddress", true) {}
  static void setAddress(std::uint16_t wordAddress) noexcept;

 protected:
  const std::uint8_t* requestData() const noexcept override { return request_.data(); }
  std::int32_t requestLength() const noexcept override { return 3; }

 private:
  inline static std::array<std::uint8_t, 3> request_{'@', 0, 0};
};

// 'B', 'E' or 'H': bootloader version, application version, hardware
// revision; the answer's letter decides which value is stored.
class CGetVersion final : public CKlvIdentityCommand {
 public:
  CGetVersion(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvIdentityCommand(reader, writer, 'E', 4, 100, "CGetVersion") {}
  static void setVersionType(char type) noexcept { request_ = static_cast<std::uint8_t>(type); }

 protected:
  const std::uint8_t* requestData() const noexcept override { return &request_; }
  bool accepts(std::uint8_t letter) const override;
  void store(std::uint8_t letter, const std::string& value) override;

 private:
  inline static std::uint8_t request_ = 'E';
};

class CGetChassisNumber final : public CKlvIdentityCommand {
 public:
  CGetChassisNumber(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvIdentityCommand(reader, writer, 'C', 8, 100, "CGetChassisNumber") {}

 protected:
  bool accepts(std::uint8_t letter) const override { return letter == 'C'; }
  void store(std::uint8_t letter, const std::string& value) override;
};

class CGetProductionDate final : public CKlvIdentityCommand {
 public:
  CGetProductionDate(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvIdentityCommand(reader, writer, 'D', 8, 100, "CGetProductionDate") {}

 protected:
  bool accepts(std::uint8_t letter) const override { return letter == 'D'; }
  void store(std::uint8_t letter, const std::string& value) override;
};

class CGetSerialNumber final : public CKlvIdentityCommand {
 public:
  CGetSerialNumber(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvIdentityCommand(reader, writer, 'N', 10, 2000, "CGetSerialNumber") {}

 protected:
  bool accepts(std::uint8_t letter) const override { return letter == 'N'; }
  void store(std::uint8_t letter, const std::string& value) override;
};

// 'J': the foot's mode, 'p' (bootloader) or 'a' (application). A reset of
// the point goes before every request; a time-out only brings the writer
// back to idle and repeats the request twice before it is reported.
class CGetMode final : public CKlvByteCommand {
 public:
  CGetMode(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, 'J', 1, 100, true) {}
  void evaluateAnswer() override;
  void onTimeout() override;
};

class CGetResolutionX final : public CKlvResolutionCommand {
 public:
  CGetResolutionX(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvResolutionCommand(reader, writer, 'K', "CGetResolutionX", "KLV-ResolutionX =") {}

 protected:
  void store(float resolution) override;
};

class CGetResolutionY final : public CKlvResolutionCommand {
 public:
  CGetResolutionY(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvResolutionCommand(reader, writer, 'Y', "CGetResolutionY", "KLV-ResolutionY =") {}

 protected:
  void store(float resolution) override;
};

// 'L': the LED's state, 0 or 1.
class CGetLed final : public CKlvByteCommand {
 public:
  CGetLed(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, 'L', 2, 100) {}
  void evaluateAnswer() override;
};

// 'M', a word count n and 2n bytes of the page: loads the page into the
// foot's page buffer. A wrong answer or a UART error fails it at once; a
// page outside 1 to 256 bytes is not sent and fails at once.
class CFillBuffer final : public CKlvByteCommand {
 public:
  static constexpr std::int32_t kMaxPageBytes = 256;

  CFillBuffer(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, 'M', 5, 2000) {}
  void setPage(const CPage* page) noexcept { page_ = page; }
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void evaluateAnswer() override;
  void onStreamError(bool repeat) override;

 protected:
  const std::uint8_t* requestData() const noexcept override { return request_.data(); }
  std::int32_t requestLength() const noexcept override { return 2 * words_ + 2; }

 private:
  void fail();

  const CPage* page_ = nullptr;
  std::int32_t words_ = 0;
  std::array<std::uint8_t, kMaxPageBytes + 2> request_{};
};

// 'P': from the application into the bootloader.
class CStartBootloaderMode final : public CKlvAckCommand {
 public:
  CStartBootloaderMode(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvAckCommand(reader, writer, 'P', 100, "CStartBootloaderMode") {}
};

// 'Q': the sensor's surface quality, which is not used.
class CGetSurfaceQuality final : public CKlvByteCommand {
 public:
  CGetSurfaceQuality(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvByteCommand(reader, writer, 'Q', 2, 100) {}
  void evaluateAnswer() override;
};

// 'R': the program word at the foot's word address, high byte first; it
// must equal the page's word at the byte index (stored low byte first). A
// mismatch fails at once.
class CReadProgrammMemory final : public CKlvByteCommand {
 public:
  CReadProgrammMemory(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvByteCommand(reader, writer, 'R', 2, 100) {}
  void setPage(const CPage* page) noexcept { page_ = page; }
  void setIndex(std::int32_t index) noexcept { index_ = index; }
  void evaluateAnswer() override;

 private:
  const CPage* page_ = nullptr;
  std::int32_t index_ = 0;
};

// 'S': the page size of the foot's flash, in words.
class CGetPageSize final : public CKlvByteCommand {
 public:
  CGetPageSize(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, 'S', 2, 100) {}
  void evaluateAnswer() override;
};

// 'Z' in bootloader mode: starts the application.
class CStartApplication final : public CKlvAckCommand {
 public:
  CStartApplication(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvAckCommand(reader, writer, 'Z', 500, "CStartApplication") {}
};

// 'Z' in application mode: the sensor's counts X and Y since the last
// request. The first answer after construction or `restart` counts (0, 0).
class CGetXYData final : public CKlvByteCommand {
 public:
  CGetXYData(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvByteCommand(reader, writer, 'Z', 5, 100) {}
  void restart() noexcept { firstAnswerSeen_ = false; }
  void evaluateAnswer() override;

 private:
  bool firstAnswerSeen_ = false;
};

// 'l' and 1 (on) or 0 (off).
class CSetLed final : public CKlvAckCommand {
 public:
  CSetLed(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvAckCommand(reader, writer, 'l', 100, "CSetLed") {}
  static void setLed(bool on) noexcept { request_[1] = on ? 1 : 0; }

 protected:
  const std::uint8_t* requestData() const noexcept override { return request_.data(); }
  std::int32_t requestLength() const noexcept override { return 2; }

 private:
  inline static std::array<std::uint8_t, 2> request_{'l', 0};
};

// 'm': writes the page buffer into the flash.
class CPageWrite final : public CKlvAckCommand {
 public:
  CPageWrite(CKLVReader* reader, CKLVWriter* writer) noexcept
      : CKlvAckCommand(reader, writer, 'm', 600, "CPageWrite") {}
};

// Any one-byte request answered by the acknowledge ('e' erases the chip).
class CCommand final : public CKlvAckCommand {
 public:
  CCommand(CKLVReader* reader, CKLVWriter* writer) noexcept : CKlvAckCommand(reader, writer, 0, 500, "CCommand") {}
  static void setCommand(std::uint8_t command) noexcept { request_ = command; }

 protected:
  const std::uint8_t* requestData() const noexcept override { return &request_; }

 private:
  inline static std::uint8_t request_ = 0;
};

}  // namespace ASL
