// `CCombination`: the root of every stitch program's tree (level 1). It holds
// the patterns sewn one after another, the program-wide settings (scale,
// offset, mirroring, thread-tension offset, orientation, repeat count,
// release information) and the links that connect them to the processor.
//
// Life. A combination is made bare (by the element factory or by reading a
// stored program), gets its patterns with `addChild` and is validated before
// it is sewn: the structure check, the summary values from the patterns, the
// repair of four missing settings (traced, never reported), then the link
// installers in a fixed order. While validated it observes its
// horizontal-mirror, X-offset and repeat-count links; observers run on the
// thread that changes the link.
//
// The processor hands the root the program-wide links (`set...Keys`);
// elements below find them through `getControlInputLink` and
// `getStateOutputLink` of the combination.
//
// Combinations come from a paged pool of their own.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/advanced_element.h"

namespace REZ {

class CCombination final : public AAdvancedElement,
                           public MMU::CPagePooled<CCombination, "CCombination"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccombination";
  // What the repeat queries answer for an endless count.
  static constexpr std::int32_t kEndlessRepeats = 9999;

  // Any size but a combination's is an assertion failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  CCombination(float x, float y);
  ~CCombination() override;

  // ---- the complex type: "Title", "Property" (the packer keeps the children) ----
  const char* getClassName() const override { return "Combination"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  // A combination keeps no version of its own.
  std::int32_t getVersion() const override { return 0; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // ---- the element operations a combination gives, in table order ----
  bool calculateExtents() override;
  // Its own link, else the one kept for the whole combination.
  const TOperandPtr* peekControlInputLink(std::int32_t id) const override;
  void getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const override;
  void getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const override;
  // 9999 for an endless count.
  std::int32_t getRepeatCount() const override;
  std::int32_t getRepeatRemainder() const override;
  const TOperandPtr* peekStateOutputLink(std::int32_t id) const override;
  std::int32_t getLevel() const override { return 1; }
  // The own vertical mirror setting, whatever is asked.
  bool isMirroredVertically(bool withParents) const override;
  bool hasUserSettings() const override;
  void invertOffsetX() override;
  // Title, properties, object id and pattern copies; no links.
  TElementPtr makeDeepCopy() const override;
  void mirrorVertical(float x, float second, std::int32_t firstPenetration,
                      std::int32_t fourth) override;
  bool isConsistent() override;
  void setCombinationControlInputKeys(const TLinks& links) override;
  void setCombinationStateOutputKeys(const TLinks& links) override;
  bool updateUserSettingsFlag() override;
  bool checkStructure() override;
  bool checkValidated() override;
  void resetRepeatRemainder() override;
  bool validate() override;
  bool installThreadTensionLinks() override;
  bool resetLinks() override;
  bool resetState(bool /*keep*/) override { return true; }
  void onControlLinkChanged(std::uint32_t parameterId) override;

  // ---- added by the combination, in table order ----
  virtual bool installSelectedPatternIndexLink();
  virtual bool installBaselinePositionLink();
  virtual bool installCombinationLinks();
  virtual bool installHasUserSettingsLink();
  virtual bool installRecommendationLinks();
  virtual bool installLengthControlModeLink();
  virtual bool installRepeatLinks();
  virtual bool removeSelectedPatternIndexLinks();
  virtual bool removeBaselinePositionLink();
  virtual bool removeCombinationLinks();
  virtual bool removeHasUserSettingsLink();
  virtual bool removeRecommendationLinks();
  virtual bool removeLengthControlModeLink();
  virtual bool removeRepeatLinks();
  virtual void createRepeatCondition();

  // Adds the missing scale, offset and thread-tension-offset settings with
  // their defaults, one trace line each.
  void addMissingDefaultProperties();
  // Publishes the remainder fitted to the new repeat count.
  void onRepeatCountChanged();

 private:
  TIdList combinationControlInputKeys_;
  TLinks combinationControlInputLinks_;
  TIdList combinationStateOutputKeys_;
  TLinks combinationStateOutputLinks_;
  std::uint16_t objectId_ = 0;
  PARI::TParameterPtr lastRepeatCount_;
};

}  // namespace REZ
