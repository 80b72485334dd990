// The stored condition sets ("CCV_ConditionSets"): per set name (compared
// exactly, kept in byte order) the names of its condition items in the
// order given. The list is read once while the configuration is read and
// stays unchanged for the rest of the run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace CCV {

class CConditionSetDescriptorList final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "CCV_ConditionSets";

  // One set: "Conditions", the names of its items. A name may come more
  // than once; each occurrence is one entry of the set.
  class CConditionSetDescriptor final : public SERI::IComplexType {
   public:
    static constexpr const char* kClassName = "ConditionSet";

    const char* getClassName() const override { return kClassName; }
    // "Conditions".
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return objectId_; }
    void setObjectId(std::uint16_t id) override { objectId_ = id; }

    // The item numbers of "Conditions" in order, names not in the item
    // table left out; made on the first call that finds any and kept.
    const std::vector<std::int32_t>& getConditionItems();

    std::vector<std::string> Conditions;

   private:
    std::uint16_t objectId_ = 1;
    std::vector<std::int32_t> items_;
  };

  using TConditionSets = std::map<std::string, CConditionSetDescriptor*>;

  CConditionSetDescriptorList() = default;
  // Deletes the descriptors.
  ~CConditionSetDescriptorList() override;
  CConditionSetDescriptorList(const CConditionSetDescriptorList&) = delete;
  CConditionSetDescriptorList& operator=(const CConditionSetDescriptorList&) = delete;

  const char* getClassName() const override { return kClassName; }
  // "ConditionSets".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Descriptors for the map; any other class name is refused with an error
  // line (the stored object then fails its load).
  SERI::IComplexType* create(const std::string& className) override;

  // The set of that exact name, or null.
  CConditionSetDescriptor* findConditionSet(const std::string& name) const;
  // Every name of every set (sets in name order) that is no item: one
  // error line "Unknown Condition: <name>" each; false when there was one.
  bool validateConditionNames() const;

  const TConditionSets& getConditionSets() const noexcept { return sets_; }
  // Takes the descriptor; one already kept under the name is deleted.
  void setConditionSet(const std::string& name, CConditionSetDescriptor* descriptor);

 private:
  std::uint16_t objectId_ = 1;
  TConditionSets sets_;
};

}  // namespace CCV
