#include "storage/pla/eeprom_device.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/clock.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/deflate_buffer.h"
#include "storage/pla/internal/little_endian.h"
#include "storage/pla/pla_trace.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"

namespace PLA {
namespace {

constexpr const char* kIicDevicePointName = "IO_IicDevice";
constexpr std::uint32_t kInvalidLength = 0xFFFFFFFF;
constexpr std::int32_t kAttempts = 3;
// Header words 0 to 15.
constexpr std::size_t kHeaderWords = 16;
// Words 4 to 10: the operating counters.
constexpr std::uint32_t kCountersAddress = CEepromDevice::headerAddress + 4 * 4;
constexpr std::size_t kCounterWords = 7;
// Where an image without the layout is kept before it is formatted: the
// first free of "EEPROM.bad", "EEPROM.bad.1", "EEPROM.bad.2", ...
constexpr const char* kKeptImageName = "EEPROM.bad";
constexpr std::int32_t kKeptImageNumbers = 100;

// Whether the image holds nothing but erased bytes: 0x00 where a missing or
// short file was read, or 0xFF as a format leaves it.
bool isErased(const std::string& image) {
  const auto all = [&](char c) { return image.find_first_not_of(c) == std::string::npos; };
  return all('\0') || all('\xFF');
}

std::int64_t headerWordAddress(std::int32_t index) noexcept {
  return CEepromDevice::headerAddress + 4 * static_cast<std::int64_t>(index);
}

// The seven counters in the order of the image's words 4 to 10.
std::array<std::int32_t*, kCounterWords> countersInImageOrder(FSAI::COperationCounters& c) {
  return {&c.powerOnTime,    &c.sewingTime,         &c.embroideryTime, &c.klvTime,
          &c.sewingStitches, &c.embroideryStitches, &c.klvStitches};
}

}  // namespace

CEepromDevice::CEepromDevice(std::uint32_t retryPauseMs) : retryPauseMs_(retryPauseMs) {}

CEepromDevice::~CEepromDevice() = default;

// ---- the bus ----

bool CEepromDevice::findIicDevice() {
  if (iicDevice_ == nullptr) {
    // Asked for only once it is there: until the emulator has registered
    // it, its absence is no news.
    IOPI::IIOPointMGR* points = IOPI::getIOPointMGR();
    if (points != nullptr && points->isRegistered(kIicDevicePointName)) {
      iicDevice_ = IOPI::castToIicDevice(points->getIOPoint(kIicDevicePointName));
      if (iicDevice_ != nullptr) {
        // Brought up as every user of a point does; what they answer does
        // not decide anything here: the transfers tell.
        (void)iicDevice_->initialize();
        (void)iicDevice_->activate();
      }
    }
  }
  return iicDevice_ != nullptr;
}

void CEepromDevice::onError(std::int32_t) {
  transferOk_.store(false);
  transferDone_.signal();
}

void CEepromDevice::onReadDone() {
  transferOk_.store(true);
  transferDone_.signal();
}

void CEepromDevice::onWriteDone() {
  transferOk_.store(true);
  transferDone_.signal();
}

bool CEepromDevice::fitsInImage(EDirection direction, std::int64_t address, std::uint64_t count) {
  // In 64 bits: an address near the top of the 32-bit range plus a count
  // must not wrap around to a small sum.
  if (address >= 0 && static_cast<std::uint64_t>(address) + count <= size) return true;
  traceLine(TCSI::eTraceError, direction == EDirection::eRead
                                   ? "CEepromDevice::readRaw: trying to read behind EEPROM-Size!"
                                   : "CEepromDevice::writeRaw: trying to write behind EEPROM-Size!");
  return false;
}

bool CEepromDevice::transfer(EDirection direction, std::int64_t address, void* buffer,
                             std::uint32_t count) {
  if (!findIicDevice()) return false;
  if (count == 0) return true;
  if (!fitsInImage(direction, address, count)) return false;
  transferOk_.store(false);
  transferDone_.reset();
  const auto at = static_cast<std::int32_t>(address);
  const auto length = static_cast<std::int32_t>(count);
  if (direction == EDirection::eRead) {
    iicDevice_->read(at, static_cast<std::uint8_t*>(buffer), length, this);
  } else {
    iicDevice_->write(at, static_cast<const std::uint8_t*>(buffer), length, this);
  }
  transferDone_.wait();
  if (transferOk_.load()) return true;
  const bool reading = direction == EDirection::eRead;
  traceLine(TCSI::eTraceFatalError, reading ? "CEepromDevice::readRaw failed in EEProm"
                                            : "CEepromDevice::writeRaw failed in EEProm");
  EXMI::raise(new EXMI::CVYX_HwError(
      reading ? "Failed to read from EEProm" : "Failed to write to EEProm", EXMI::eSeverityFatal));
  return false;
}

bool CEepromDevice::readRaw(std::uint32_t address, void* buffer, std::uint32_t count) {
  return transfer(EDirection::eRead, address, buffer, count);
}

bool CEepromDevice::writeRaw(std::uint32_t address, const void* buffer, std::uint32_t count) {
  // The bus only reads the buffer of a write.
  return transfer(EDirection::eWrite, address, const_cast<void*>(buffer), count);
}

bool CEepromDevice::readWord(std::int64_t address, std::int32_t& value) {
  std::uint8_t bytes[4] = {};
  if (!transfer(EDirection::eRead, address, bytes, sizeof(bytes))) return false;
  value = static_cast<std::int32_t>(internal::load32(bytes));
  return true;
}

bool CEepromDevice::writeWord(std::int64_t address, std::int32_t value) {
  std::uint8_t bytes[4];
  internal::store32(bytes, static_cast<std::uint32_t>(value));
  return transfer(EDirection::eWrite, address, bytes, sizeof(bytes));
}

// ---- layout ----

bool CEepromDevice::checkLayout() {
  if (layoutOk_) return true;
  if (!findIicDevice()) return false;
  char magic[sizeof(kMagic) + 1] = {};
  if (!readRaw(0, magic, sizeof(kMagic))) {
    traceLine(TCSI::eTraceFatalError, "CEepromDevice::checkLayout: failed to read from EERPOM!");
    return false;
  }
  std::int32_t keptWord15 = 0;
  if (std::memcmp(magic, kMagic, sizeof(kMagic)) == 0) {
    std::int32_t version = 0;
    if (readWord(headerWordAddress(0), version) && version == layoutVersion) {
      layoutOk_ = true;
      return true;
    }
    traceLine(TCSI::eTraceError, "CEepromDevice::checkLayout: wrong Layoutversion!");
    if (!readWord(headerWordAddress(15), keptWord15)) keptWord15 = 0;
  }
  std::string image(size, '\0');
  if (!readRaw(0, image.data(), size)) return false;
  // A fresh image (a missing file, or nothing but erased bytes) is formatted
  // as a matter of course at the first start: no fault, only a note. Any
  // other image without the layout is a fault, and its counters and service
  // data are still there (a layout text with one flipped bit): it is kept
  // aside first, a format must never be the end of them.
  const bool fresh = isErased(image);
  traceLine(fresh ? TCSI::eTraceInfo : TCSI::eTraceWarning,
            "CEepromDevice::checkLayout: invalid EEPROM-Version - EEPROM will be formatted and "
            "initialized!");
  if (!fresh && !keepImageAside(image)) return false;
  layoutOk_ = formatAndInitialize(keptWord15);
  if (!layoutOk_) {
    traceLine(TCSI::eTraceFatalError, "CEepromDevice::checkLayout: failed to format EERPOM!");
  }
  return layoutOk_;
}

bool CEepromDevice::keepImageAside(const std::string& image) {
  constexpr const char* kRefused =
      "CEepromDevice::checkLayout: the image without the layout is not formatted: it cannot be "
      "kept as ";
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) {
    traceLine(TCSI::eTraceError, std::string(kRefused) + kKeptImageName);
    return false;
  }
  std::string name;
  bool free = false;
  for (std::int32_t number = 0; number < kKeptImageNumbers && !free; ++number) {
    name = number == 0 ? kKeptImageName : kKeptImageName + ("." + std::to_string(number));
    free = !files->exists(name);
  }
  if (!free) {
    traceLine(TCSI::eTraceError, std::string(kRefused) + osl::hostPathForMessage(kKeptImageName) +
                                     ", every name up to " + osl::hostPathForMessage(name) + " is taken");
    return false;
  }
  const std::unique_ptr<FSAI::IWriter> copy(files->createWriter(false, name, true));
  const auto length = static_cast<std::int32_t>(size);
  if (copy == nullptr || !copy->isOk() || copy->write(image.data(), length) != length ||
      !copy->commit()) {
    traceLine(TCSI::eTraceError, kRefused + osl::hostPathForMessage(name));
    return false;
  }
  traceLine(TCSI::eTraceWarning,
            "CEepromDevice::checkLayout: the image without the layout is kept as " +
                osl::hostPathForMessage(name));
  return true;
}

bool CEepromDevice::formatAndInitialize(std::int32_t keptWord15) {
  if (!format() || !writeRaw(0, kMagic, sizeof(kMagic))) return false;
  char readBack[sizeof(kMagic)] = {};
  if (!readRaw(0, readBack, sizeof(readBack)) ||
      std::memcmp(readBack, kMagic, sizeof(kMagic)) != 0) {
    return false;
  }
  std::array<std::int32_t, kHeaderWords> words{};
  words[0] = layoutVersion;
  words[2] = 35;
  words[3] = 85;
  words[13] = word13Value;
  words[14] = -1;
  words[15] = keptWord15;
  std::uint8_t header[kHeaderWords * 4];
  for (std::size_t i = 0; i < kHeaderWords; ++i) {
    internal::store32(header + 4 * i, static_cast<std::uint32_t>(words[i]));
  }
  return writeRaw(headerAddress, header, sizeof(header));
}

bool CEepromDevice::format() {
  std::string erased(reservedAddress, '\xFF');
  return writeRaw(0, erased.data(), reservedAddress);
}

// ---- header words, counters, service data, reserved block ----

bool CEepromDevice::readHeaderWord(std::int32_t index, std::int32_t& value) {
  return checkLayout() && readWord(headerWordAddress(index), value);
}

bool CEepromDevice::writeHeaderWord(std::int32_t index, std::int32_t value) {
  return checkLayout() && writeWord(headerWordAddress(index), value);
}

bool CEepromDevice::readOperationCounters(FSAI::COperationCounters& counters) {
  if (!checkLayout()) return false;
  std::uint8_t bytes[kCounterWords * 4] = {};
  if (!readRaw(kCountersAddress, bytes, sizeof(bytes))) return false;
  std::size_t i = 0;
  for (std::int32_t* counter : countersInImageOrder(counters)) {
    const auto value = static_cast<std::int32_t>(internal::load32(bytes + 4 * i++));
    *counter = value < 0 ? 0 : value;
  }
  return true;
}

bool CEepromDevice::writeOperationCounters(const FSAI::COperationCounters& counters) {
  if (!checkLayout()) return false;
  FSAI::COperationCounters copy = counters;
  std::uint8_t bytes[kCounterWords * 4];
  std::size_t i = 0;
  for (const std::int32_t* counter : countersInImageOrder(copy)) {
    internal::store32(bytes + 4 * i++, static_cast<std::uint32_t>(*counter));
  }
  return writeRaw(kCountersAddress, bytes, sizeof(bytes));
}

bool CEepromDevice::readServiceData(std::uint32_t offset, std::string& text, std::uint32_t count) {
  if (!checkLayout()) return false;
  const std::int64_t address = std::int64_t{serviceDataAddress} + offset;
  // Checked before the text is sized: the count may come from anywhere.
  if (!fitsInImage(EDirection::eRead, address, count)) return false;
  text.assign(count, '\0');
  return transfer(EDirection::eRead, address, text.data(), count);
}

bool CEepromDevice::writeServiceData(std::uint32_t offset, const std::string& text) {
  if (!checkLayout()) return false;
  const std::int64_t address = std::int64_t{serviceDataAddress} + offset;
  if (!fitsInImage(EDirection::eWrite, address, text.size())) return false;
  return transfer(EDirection::eWrite, address, const_cast<char*>(text.data()),
                  static_cast<std::uint32_t>(text.size()));
}

bool CEepromDevice::readReservedBlock(std::string& text) {
  if (!checkLayout()) return false;
  text.assign(size - reservedAddress, '\0');
  return readRaw(reservedAddress, text.data(), size - reservedAddress);
}

// ---- the parameter block ----

bool CEepromDevice::inflateData(const std::string& block, std::string& text) {
  CInflateBufferReader reader(block.data(), static_cast<std::int32_t>(block.size()));
  reader.readString(text);
  // Exactly one text: a stream that goes on, or one whose checksum does not
  // hold, is no parameter block.
  if (reader.isGood() && reader.endsHere()) return true;
  text.clear();
  traceLine(TCSI::eTraceError, "CEepromDevice::inflateData failed!");
  return false;
}

bool CEepromDevice::deflateData(const std::string& text, std::string& block) {
  block.clear();
  CDeflateBufferWriter writer(block, true);
  writer.writeString(text);
  if (writer.isGood()) writer.flush();
  if (writer.isGood()) return true;
  traceLine(TCSI::eTraceError, "CEepromDevice::deflateData failed!");
  return false;
}

bool CEepromDevice::readParamData(std::string& text) {
  if (!checkLayout()) return false;
  for (std::int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) oxf::clock::sleepMs(retryPauseMs_);
    std::uint8_t lengthBytes[4];
    std::memset(lengthBytes, 0xFF, sizeof(lengthBytes));
    const bool lengthRead = readRaw(paramBlockAddress, lengthBytes, sizeof(lengthBytes));
    const std::uint32_t length = internal::load32(lengthBytes);
    // All ones is the erased length of an image that never held a block (a
    // fresh one) or whose write was cut short: no block, read as it stands,
    // which no further attempt changes and no fault of the image. The
    // archive then takes its backup file and says so when it has one.
    if (lengthRead && length == kInvalidLength) return false;
    if (!lengthRead || length == 0) {
      if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
        TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
            ->writeCString("CEepromDevice::readParamData: invalid data-size: ")
            .writeLong(static_cast<std::int32_t>(length))
            .writeCString(" - may be dirty!");
      }
      continue;
    }
    const std::uint32_t blockAddress = paramBlockAddress + 4;
    // A damaged length is refused before a buffer of its size is made.
    if (!fitsInImage(EDirection::eRead, blockAddress, length)) continue;
    std::string block(length, '\0');
    if (!readRaw(blockAddress, block.data(), length)) continue;
    if (inflateData(block, text)) return true;
    traceLine(TCSI::eTraceError, "CEepromDevice::readParamData: failed to inflate data!");
  }
  return false;
}

bool CEepromDevice::writeParamData(const std::string& text) {
  if (!checkLayout()) return false;
  constexpr const char* kTooLarge =
      "CEepromDevice::writeParamData: request to overwrite parts of Service-Data!";
  if (paramBlockAddress + text.size() > serviceDataAddress) {
    traceLine(TCSI::eTraceError, kTooLarge);
    return false;
  }
  std::string block;
  if (!deflateData(text, block)) return false;
  // Text that compresses badly can grow: the block itself must end before
  // the service data too.
  const std::uint32_t blockAddress = paramBlockAddress + 4;
  if (blockAddress + block.size() > serviceDataAddress) {
    traceLine(TCSI::eTraceError, kTooLarge);
    return false;
  }
  const auto length = static_cast<std::uint32_t>(block.size());
  return writeWord(paramBlockAddress, static_cast<std::int32_t>(kInvalidLength)) &&
         writeRaw(blockAddress, block.data(), length) &&
         writeWord(paramBlockAddress, static_cast<std::int32_t>(length));
}

}  // namespace PLA
