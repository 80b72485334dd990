// The thread-tension tables are whatever their stored records held. The
// bytes are read once as the stored correction table behind the faked
// two-key table and once as the thread-tension table; then keys taken from
// the bytes and a few fixed ones are looked up. Whatever the bytes, nothing
// crashes; a lookup that answers false writes nothing; the thread-tension
// table never answers a lookup and keeps only keys that are numbers, each
// once and ascending. Any broken rule aborts, which the fuzzer reports.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz_target.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/byte_stream.h"
#include "sewing/execution/swc/swc_thread_tension_strategy.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/manager_slot.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace thread_tension_table_fuzz {

namespace {

using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;

void check(bool rule) {
  if (!rule) std::abort();
}

bool readRecord(const std::uint8_t* data, std::size_t size, SERI::IComplexType& object) {
  SERI::CBinaryBufferReader reader(data, static_cast<std::int32_t>(size));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(object);
  return streamer.getState() == SERI::eStateOk;
}

// A store that holds one record: the fuzzer's bytes.
class CRecordStore final : public SYMI::TPassiveSubSystemMGR<PLAI::IPersistenceMGR> {
 public:
  CRecordStore(const std::uint8_t* data, std::size_t size) : TPassiveSubSystemMGR({"PLA", 20}), data_(data), size_(size) {}
  void deleteObject(const std::string&, std::uint16_t, PLAI::IReceiveDataCB*) override {}
  PLAI::IStorageHandler* getStorageHandler() override { return nullptr; }
  bool isClassInCatalog(const char*) override { return true; }
  bool loadObject(SERI::IComplexType& object, const char*) override { return loadObject(object); }
  bool loadObject(SERI::IComplexType& object) override { return readRecord(data_, size_, object); }
  void selectObject(const std::string&, std::uint16_t, SERI::IComplexTypeFactory*, PLAI::IReceiveDataCB*) override {}
  void storeObject(SERI::IComplexType*, PLAI::IReceiveDataCB*) override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// The keys: a few fixed ones, then every eight bytes of the input as a
// double (up to 16 of them).
std::vector<double> keysOf(const std::uint8_t* data, std::size_t size) {
  std::vector<double> keys{0.0, -1.5, 2.25, 9.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};
  for (std::size_t at = 0; at + sizeof(double) <= size && keys.size() < 23; at += sizeof(double)) {
    double key = 0.0;
    std::memcpy(&key, data + at, sizeof key);
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  CRecordStore store(data, size);
  TSlot::keep(&store, "fuzz/sewing/thread_tension_table_fuzz");
  const std::vector<double> keys = keysOf(data, size);
  {
    SWC::CSwcFakedTwoDimensionTable faked;
    faked.loadTable("SWC_TTARegPractical");
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      double value = 17.0;
      if (!faked.getCorrespondingThreadTensionValue(keys[i], keys[i + 1], value)) check(value == 17.0);
    }
  }
  TSlot::clear(&store);

  SWC::CSwcThreadTensionTable table;
  readRecord(data, size, table);
  double value = 17.0;
  check(!table.getCorrespondingThreadTensionValue(keys[0], keys[1], value) && value == 17.0);
  bool first = true;
  float previous = 0.0F;
  for (const auto& [key, stored] : table.getTable()) {
    check(!std::isnan(key));
    check(first || previous < key);
    previous = key;
    first = false;
    static_cast<void>(stored);
  }
  return 0;
}

VYX_FUZZ_TARGET(thread_tension_table_fuzz, fuzzOneInput, nullptr);

}  // namespace thread_tension_table_fuzz
