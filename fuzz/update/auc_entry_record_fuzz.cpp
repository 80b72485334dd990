// Reads arbitrary bytes as a list of backup entries ("AUCEntry" objects one
// after the other), as a device's backup record on the stick holds them.
// The first byte chooses: bit 0 the form (byte stream or attribute XML),
// bits 1 and 2 the data version (1 to 4), bit 3 the kind of entry data
// (stitch program or design). Whatever the input, reading must neither
// crash, assert nor leak. Every entry that reads without failure has a name
// that names a file, hands out its chunks within 2048 bytes, and writes
// back to a record that reads again to the same name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../storage/fuzz_data_root.h"
#include "fuzz_target.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/xml_stream.h"
#include "update/auc/auc_entry.h"
#include "update/auc/auc_test_records.h"
#include "update/auc/auc_version.h"

namespace auc_entry_record_fuzz {

namespace {

constexpr int kMostEntries = 16;

std::unique_ptr<AUC::CAUCEntry> newEntry(bool design) {
  if (design) return std::make_unique<AUC::CAUCEntry>(new AUC::CAUCExpFileData());
  return std::make_unique<AUC::CAUCEntry>(new AUC::CAUCElementTreePackerData());
}

std::string writeBack(bool xml, AUC::CAUCEntry& entry) {
  std::string out;
  if (xml) {
    SERI::CStringBufferWriter writer(out);
    SERI::CObj2XMLStreamer(&writer).doWriteObject(entry);
  } else {
    SERI::CBinaryBufferWriter writer(out);
    SERI::CObj2ByteStream(&writer).doWriteObject(entry);
  }
  return out;
}

int readOne(bool xml, const std::string& text, AUC::CAUCEntry& entry) {
  const auto length = static_cast<std::int32_t>(text.size());
  if (xml) {
    SERI::CStringBufferReader reader(text.data(), length);
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.doReadObject(entry);
    return streamer.getState();
  }
  SERI::CBinaryBufferReader reader(text.data(), length);
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(entry);
  return streamer.getState();
}

// The rules for an entry that read without failure.
void checkEntry(bool xml, bool design, AUC::CAUCEntry& entry) {
  vyxfuzz::check(AUC::CAUCEntry::checkName(entry.getName()).empty());
  const std::string record = writeBack(xml, entry);
  auto again = newEntry(design);
  vyxfuzz::check(readOne(xml, record, *again) == SERI::eStateOk);
  vyxfuzz::check(again->getName() == entry.getName());
  std::uint8_t buffer[AUC::kRawChunkSize];
  for (std::size_t i = 0; i <= again->getData().getChunkCount(); ++i) {
    const std::int32_t count = again->getData().read(buffer, AUC::kRawChunkSize);
    vyxfuzz::check(count >= 0 && count <= AUC::kRawChunkSize);
    if (count == 0) break;
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static AUC::CAUCVersion* version = [] {
    vyxfuzz::makeDataRoot("auc-entry-record-fuzz");
    std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/PC_CARD/Backup");
    return new AUC::CAUCVersion();
  }();
  if (size == 0) return 0;
  const bool xml = (data[0] & 1) != 0;
  const auto dataVersion = static_cast<std::uint32_t>(((data[0] >> 1) & 3) + 1);
  const bool design = (data[0] & 8) != 0;
  vyxfuzz::check(auctest::readVersionRecord(*version, auctest::versionRecord(dataVersion, dataVersion > 1)) ==
                 SERI::eStateOk);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto length = static_cast<std::int32_t>(text.size());

  SERI::CStringBufferReader textReader(text.data(), length);
  SERI::CBinaryBufferReader byteReader(text.data(), length);
  std::unique_ptr<SERI::IInputStreamer> streamer;
  if (xml) {
    streamer = std::make_unique<SERI::CXML2ObjStreamer>(&textReader);
  } else {
    streamer = std::make_unique<SERI::CByteStream2Obj>(&byteReader);
  }
  for (int i = 0; i < kMostEntries; ++i) {
    auto entry = newEntry(design);
    streamer->doReadObject(*entry);
    if (streamer->getState() != SERI::eStateOk || !streamer->isGood()) break;
    checkEntry(xml, design, *entry);
  }
  return 0;
}

VYX_FUZZ_TARGET(auc_entry_record_fuzz, fuzzOneInput, nullptr);

}  // namespace auc_entry_record_fuzz
