// The stored white list of run-mode changes ("ModeChangeWhiteList"): for
// each run mode a change starts from, the run modes it may go to. The list
// is loaded and kept, but restricts no change: every pair of run modes is
// allowed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace MAC {

class CModeChangeRestrictor final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "ModeChangeWhiteList";
  static constexpr std::uint16_t kObjectId = 1;

  // The target run modes of one starting run mode: one value per target,
  // non-zero meaning allowed.
  class CWhiteListEntry final : public SERI::IComplexType {
   public:
    static constexpr const char* kClassName = "CWhiteListEntry";

    const char* getClassName() const override { return kClassName; }
    // "ToModes".
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t /*id*/) override {}

    std::vector<std::uint16_t> ToModes;
  };

  // Keyed by the run mode a change starts from; the entries are owned.
  using TWhiteMap = std::map<std::uint16_t, CWhiteListEntry*>;

  CModeChangeRestrictor() = default;
  // Deletes the entries.
  ~CModeChangeRestrictor() override;
  CModeChangeRestrictor(const CModeChangeRestrictor&) = delete;
  CModeChangeRestrictor& operator=(const CModeChangeRestrictor&) = delete;

  const char* getClassName() const override { return kClassName; }
  // "WhiteMap".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return kObjectId; }
  void setObjectId(std::uint16_t /*id*/) override {}
  std::int32_t getVersion() const override { return 1; }

  // The entries of the map; any other class name is an assertion failure.
  SERI::IComplexType* create(const std::string& className) override;

  // Loads the stored list through the persistence manager: false when no
  // manager is registered or the load fails.
  bool load();

  bool isModeChangeAllowed(std::int32_t /*fromRunMode*/, std::int32_t /*toRunMode*/) const noexcept {
    return true;
  }

  const TWhiteMap& getWhiteMap() const noexcept { return whiteMap_; }
  // Takes the entry; one already kept under the key is deleted.
  void setEntry(std::uint16_t fromRunMode, CWhiteListEntry* entry);

 private:
  TWhiteMap whiteMap_;
};

}  // namespace MAC
