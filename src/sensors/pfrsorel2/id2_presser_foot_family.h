// One row of the presser-foot loader's table "Id2Family": an optic id and
// the name of its family's parameter set. The record loads the family set
// on first use (once: a failed load leaves it empty for good) and publishes
// feet and family defaults: each applied set goes out parameter by
// parameter, completed from the shared default set "VYX_PFT_0_DEFAULT",
// followed by `VYX_PRESSER_FOOT_RECOGNIZED` (true after a foot set, false
// after the family default). Stored inside the loader's configuration as
// class "CId2PresserFootFamily", object id 1.
//
// Threads: used on the "PFRSorel2" thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/complex_type.h"

namespace PFRSorel2 {

// Where the records find the default foot set.
class IDefaultFootSetProvider {
 public:
  virtual ~IDefaultFootSetProvider() = default;
  // The default set, loaded on first use; none when it cannot be loaded
  // (the next use tries again).
  virtual PARI::CParamSetPacker* getDefaultFootSet() = 0;
};

class CId2PresserFootFamily final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                    public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CId2PresserFootFamily";
  static constexpr const char* kFootSetPrefix = "VYX_PFT_";

  CId2PresserFootFamily();
  ~CId2PresserFootFamily() override;

  const char* getClassName() const override { return kClassName; }
  // "Id", then "Family", both mandatory; the last set applied becomes the
  // family.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  void setDefaultFootSetProvider(IDefaultFootSetProvider* provider) noexcept { defaults_ = provider; }
  std::int32_t getId() const noexcept { return Id; }
  const std::string& getFamily() const noexcept { return Family; }
  const std::string& getLastSetName() const noexcept { return lastSetName_; }

  bool loadFamilySet();
  bool isFootOfFamily(const std::string& footName);
  // Appends the family's foot names; false when it has none.
  bool collectPossibleNames(std::vector<std::string>& names);
  bool applyFootSet(const std::string& footName);
  bool reapplyLastSet();
  void applyFamilyDefault();
  bool applySet(const std::string& setName);
  void publishMerged(const PARI::IParameterSet& set);

  std::int32_t Id = 0;
  std::string Family;

 private:
  // The family set's possible names, or none.
  const std::vector<std::string>* possibleNames() const;
  void publishRecognized(bool recognized, bool withLimits);

  std::string lastSetName_;
  std::unique_ptr<PARI::CParamSetPacker> familySet_;
  IDefaultFootSetProvider* defaults_ = nullptr;
};

}  // namespace PFRSorel2
