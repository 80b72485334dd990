// The EEPROM device: the machine's 4096-byte EEPROM image behind the IIC
// point "IO_IicDevice", with its layout check, header words, operating
// counters, compressed parameter block, service data and reserved block.
//
// The image (all numbers little-endian):
//
//   0     7     magic "ORVANEL"
//   7     1     not written by a format
//   8     64    header words 0 to 15 (32-bit signed; word i at 8 + 4 i)
//   72    184   free (0xFF after a format)
//   256   4     length N of the parameter block; 0xFFFFFFFF while there is
//               no block (fresh, or a write cut short: read as no block,
//               silently); 0 is a damaged length, reported as one
//   260   N     the parameter block: a zlib stream of a 16-bit length and
//               that many bytes of text
//   ...         free up to 2495
//   2496  1584  the service data
//   4080  16    the reserved block, never written by a format
//
// Header words after a format: 0 the layout version (1), 1 the update status
// (0), 2 display contrast (35), 3 display brightness (85), 4 to 10 the
// operating counters (power-on, sewing, embroidery and stitch-regulator
// times, then sewing, embroidery and stitch-regulator stitches), 11 and 12
// the weighted stitch counts at the last maintenance and lubrication (0), 13
// (1), 14 the stitch index of an interrupted embroidery (-1), and 15, which
// keeps its value when an image with the magic is formatted anew.
//
// The layout is checked at the first operation (all but `format`, `readRaw`
// and `writeRaw`): an image without the magic, or with another layout
// version, is formatted and initialised; once valid the check is not made
// again while the device lives. An image that holds anything but erased
// bytes is first copied aside as "EEPROM.bad" (numbered when that is
// taken), with a warning naming the copy; when no copy can be written the
// image is not formatted and the operation fails.
//
// Writing the parameter block marks the length invalid, writes the block,
// then its length, each step only after the one before succeeded: a write cut
// short anywhere leaves an invalid block, never a block whose length and
// content differ, and the EEPROM parameter archive then takes its backup
// file. A block that would reach into the service data, uncompressed or
// compressed, is refused without touching the image.
//
// Damaged images: a length beyond the image is refused before anything is
// read or allocated; a block that does not inflate to exactly one text with
// a good checksum is invalid. Reads that find the file short leave zeros.
//
// Without the IIC point (before the emulator registered it) every access
// answers false without a trace and the point is looked for again next time.
// A transfer that the bus reports failed is a fatal hardware error. Users
// hold `IEepromDevice::CAcquire`; a transfer blocks until the bus answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "io/iopi/io_point_kinds.h"
#include "platform/oxf/event_flag.h"
#include "storage/fsai/eeprom_device.h"

namespace PLA {

class CEepromDevice final : public FSAI::IEepromDevice, public IOPI::IStreamerClientCB {
 public:
  static constexpr std::int32_t layoutVersion = 1;
  static constexpr std::uint32_t size = 4096;
  static constexpr std::uint32_t headerAddress = 8;
  static constexpr std::uint32_t paramBlockAddress = 256;
  static constexpr std::int32_t word13Value = 1;
  static constexpr std::uint32_t serviceDataAddress = 2496;
  static constexpr std::uint32_t reservedAddress = 4080;
  static constexpr char kMagic[7] = {'O', 'R', 'V', 'A', 'N', 'E', 'L'};
  // The header word that read and write refer to by index 62: the length
  // of the parameter block.
  static constexpr std::int32_t kLastHeaderWord = 62;

  // The pause between two attempts to read the parameter block.
  explicit CEepromDevice(std::uint32_t retryPauseMs = 10);
  ~CEepromDevice() override;

  bool format() override;
  std::int32_t getSize() override { return static_cast<std::int32_t>(size); }
  bool readHeaderWord(std::int32_t index, std::int32_t& value) override;
  bool readParamData(std::string& text) override;
  bool readRaw(std::uint32_t address, void* buffer, std::uint32_t count) override;
  bool readServiceData(std::uint32_t offset, std::string& text, std::uint32_t count) override;
  bool readOperationCounters(FSAI::COperationCounters& counters) override;
  bool readReservedBlock(std::string& text) override;
  bool writeHeaderWord(std::int32_t index, std::int32_t value) override;
  bool writeParamData(const std::string& text) override;
  bool writeRaw(std::uint32_t address, const void* buffer, std::uint32_t count) override;
  bool writeServiceData(std::uint32_t offset, const std::string& text) override;
  bool writeOperationCounters(const FSAI::COperationCounters& counters) override;

  // The bus's answers.
  void onError(std::int32_t code) override;
  void onReadDone() override;
  void onWriteDone() override;

 private:
  enum class EDirection { eRead, eWrite };

  // Whether the IIC point is known (looked for when it is not).
  bool findIicDevice();
  // Checks the layout once and formats an image that lacks it.
  bool checkLayout();
  // Before a format: copies an image that holds more than erased bytes into
  // the first free "EEPROM.bad" (then "EEPROM.bad.1", ...) of the data root
  // and says where; false (traced, naming the file) when no copy could be
  // kept, and the image must then stay as it is.
  bool keepImageAside(const std::string& image);
  bool formatAndInitialize(std::int32_t keptWord15);
  // The bounded transfer behind readRaw and writeRaw; the address is wide
  // enough for any header index.
  bool transfer(EDirection direction, std::int64_t address, void* buffer, std::uint32_t count);
  // Whether the bytes lie inside the image; traces the refusal.
  bool fitsInImage(EDirection direction, std::int64_t address, std::uint64_t count);
  // The one text of a compressed block; false (traced) when it is damaged.
  bool inflateData(const std::string& block, std::string& text);
  bool deflateData(const std::string& text, std::string& block);
  bool readWord(std::int64_t address, std::int32_t& value);
  bool writeWord(std::int64_t address, std::int32_t value);

  const std::uint32_t retryPauseMs_;
  oxf::OMOSEventFlag transferDone_;
  std::atomic<bool> transferOk_{false};
  bool layoutOk_ = false;
  IOPI::IIicDevice* iicDevice_ = nullptr;
};

}  // namespace PLA
