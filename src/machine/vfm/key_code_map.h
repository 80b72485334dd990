// The key-code map: for every virtual function (a 16-bit code of something a
// key can trigger), which keys trigger it and how.
//
// An entry names one function and its keys: one key fires it on pressing
// (`ActivationOnPressed`) or on releasing; two or more fire it when all are
// held; none never fire it. A non-zero `Priority` makes the entry compete on
// its keys with the other prioritized entries of the same key-code handler,
// and `XOR_Functions` lists the functions it excludes on a shared key.
//
// One map per process, the stored object "VFM::CKeyCodeMap" (object id 1):
// loaded through the persistence manager by the first `instance` call,
// whichever thread makes it, and read-only afterwards, so lookups from the
// handlers' threads take no lock. Nothing stored leaves it empty. The program
// entry deletes it with `destroyInstance` once every handler is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace VFM {

class CKeyCodeMapEntry final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "KeyCodeMapEntry";

  const char* getClassName() const override { return kClassName; }
  // "Priority", "ActivationOnPressed", "KeyCode", "VirtualFunctionCode",
  // "XOR_Functions".
  void describe(SERI::ISerContext& context) override;
  // Entries carry no id of their own.
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::uint16_t getVirtualFunctionCode() const noexcept { return VirtualFunctionCode; }
  bool isActivationOnPressed() const noexcept { return ActivationOnPressed; }
  // In stored order.
  const std::vector<std::uint16_t>& getKeyCodes() const noexcept { return KeyCode; }
  std::uint16_t getPriority() const noexcept { return Priority; }
  const std::vector<std::uint16_t>& getXorFunctions() const noexcept { return XOR_Functions; }

  static bool lessByFunctionCode(const CKeyCodeMapEntry* first, const CKeyCodeMapEntry* second) noexcept {
    return first->VirtualFunctionCode < second->VirtualFunctionCode;
  }

  std::uint16_t VirtualFunctionCode = 0;
  bool ActivationOnPressed = false;
  std::vector<std::uint16_t> KeyCode;
  std::uint16_t Priority = 0;
  std::vector<std::uint16_t> XOR_Functions;
};

class CKeyCodeMap final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "VFM::CKeyCodeMap";
  static constexpr std::uint16_t kObjectId = 1;

  // The map of the process; the first call makes and loads it.
  static CKeyCodeMap* instance();
  // Deletes the map (nothing when there is none); the next `instance` loads
  // it anew.
  static void destroyInstance();

  // An empty map that loads nothing: for a reader of the stored form.
  CKeyCodeMap() = default;
  ~CKeyCodeMap() override;
  CKeyCodeMap(const CKeyCodeMap&) = delete;
  CKeyCodeMap& operator=(const CKeyCodeMap&) = delete;

  // Reads the stored map through the persistence manager (what it finds, if
  // anything) and sorts the entries by function code.
  void load();
  // Orders the entries by function code, as the lookups need them.
  void sortEntries();

  // An entry of the function, or null.
  const CKeyCodeMapEntry* findEntry(std::uint16_t functionCode) const;
  // Whether an entry of the function lists the key.
  bool containsKeyCode(std::uint16_t functionCode, std::uint16_t keyCode) const;
  const std::vector<CKeyCodeMapEntry*>& getEntries() const noexcept { return entries_; }

  const char* getClassName() const override { return kClassName; }
  // "Entries".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // "KeyCodeMapEntry" makes an empty entry; any other name nothing.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  std::uint16_t objectId_ = kObjectId;
  std::vector<CKeyCodeMapEntry*> entries_;  // owned
};

}  // namespace VFM
