// Test support: a key-code map of the test's own, in the stored form the
// persistence manager hands to the map, and a store that serves it (and
// nothing else) while the test runs. The map of the process is loaded anew
// from it at its next use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/vfm/key_code_map.h"
#include "support/persistence_double.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

struct SKeyMapEntry {
  std::uint16_t function = 0;
  std::vector<std::uint16_t> keys;
  bool onPressed = true;
  std::uint16_t priority = 0;
  std::vector<std::uint16_t> excludes{};
  // Stored under this class name instead of the entry's (a damaged store).
  const char* className = "KeyCodeMapEntry";
};

inline std::string storedKeyCodeMap(const std::vector<SKeyMapEntry>& entries, std::uint16_t objectId = 1) {
  const auto list = [](const std::vector<std::uint16_t>& codes) {
    std::string text;
    for (const std::uint16_t code : codes) text += "<e>" + std::to_string(code) + " </e>";
    return text;
  };
  std::string text = "<root>\n<VFM::CKeyCodeMap ID=\"" + std::to_string(objectId) + "\">\n<Entries>\n";
  for (const SKeyMapEntry& e : entries) {
    text += std::string("<Element v=\"") + e.className + "\">";
    text += "<Priority>" + std::to_string(e.priority) + " </Priority>";
    text += std::string("<ActivationOnPressed>") + (e.onPressed ? "1" : "0") + " </ActivationOnPressed>";
    text += "<KeyCode>" + list(e.keys) + "</KeyCode>";
    text += "<VirtualFunctionCode>" + std::to_string(e.function) + " </VirtualFunctionCode>";
    text += "<XOR_Functions>" + list(e.excludes) + "</XOR_Functions>";
    text += "</Element>\n";
  }
  return text + "</Entries>\n</VFM::CKeyCodeMap>\n</root>\n";
}

// Kept in the persistence manager's slot for its life; the map of the process
// is dropped when it comes and when it goes.
class CKeyCodeMapStore final {
 public:
  CKeyCodeMapStore() {
    VFM::CKeyCodeMap::destroyInstance();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
  }
  ~CKeyCodeMapStore() {
    VFM::CKeyCodeMap::destroyInstance();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
  }
  CKeyCodeMapStore(const CKeyCodeMapStore&) = delete;
  CKeyCodeMapStore& operator=(const CKeyCodeMapStore&) = delete;

  // The map the next load finds.
  void set(const std::vector<SKeyMapEntry>& entries) {
    VFM::CKeyCodeMap::destroyInstance();
    store_.objects[VFM::CKeyCodeMap::kClassName] = storedKeyCodeMap(entries);
  }
  void setText(const std::string& text) {
    VFM::CKeyCodeMap::destroyInstance();
    store_.objects[VFM::CKeyCodeMap::kClassName] = text;
  }

 private:
  CStoreByClassName store_;
};

}  // namespace vyxtest
