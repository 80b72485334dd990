// Turns the recognised optic id into a presser-foot family and applies the
// parameter sets of feet and families: a foot asked for by name
// (`VYX_PRESSER_FOOT_NAME` change requests) is applied through the current
// family and kept as `VYX_CURRENT_PRESSER_FOOT_NAME` in the stored set
// "PFR"; a newly recognised family applies the saved foot or its default;
// the foot names possible for the family are published. Before every start
// of the main drive it votes: once started, a start is denied while the
// selected foot is not of the recognised family, the length measurement is
// not required and the configured condition item is observed; the item is
// then reported violated.
//
// The object is its own stored configuration ("PFRSorel2_CPresserFootLoader",
// object id 1). Threads: made and used on the "PFRSorel2" thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "sensors/pfrsorel2/id2_presser_foot_family.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace PFRSorel2 {

// The loader's stored values, in describe order, with their defaults; the
// rows of "Id2Family" are owned.
struct SPresserFootLoaderValues {
  SPresserFootLoaderValues() = default;
  ~SPresserFootLoaderValues();
  SPresserFootLoaderValues(const SPresserFootLoaderValues&) = delete;
  SPresserFootLoaderValues& operator=(const SPresserFootLoaderValues&) = delete;
  void describeValues(SERI::ISerContext& context);
  // Lets the rows go.
  void clearTable();

  bool LoadOnOpticRecognized = false;
  bool RememberLastSelectedFoot = false;
  bool SaveFoot = true;
  std::string WrongFamilyCondition;
  std::vector<CId2PresserFootFamily*> Id2Family;
};

class CPresserFootLoader : public SPresserFootLoaderValues,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public SERI::IComplexType,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
                           public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                           public IDefaultFootSetProvider {
 public:
  static constexpr const char* kClassName = "PFRSorel2_CPresserFootLoader";
  static constexpr const char* kFootSet = "PFR";
  static constexpr const char* kDefaultFootSet = "VYX_PFT_0_DEFAULT";

  // On the "PFRSorel2" thread.
  CPresserFootLoader();
  ~CPresserFootLoader() override;

  const char* getClassName() const override { return kClassName; }
  // The five attributes; afterwards the condition's item number is taken
  // and every row learns where the default set is.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The configuration, then "PFR"; true when both loaded.
  bool readConfiguration();
  // Listens to 355, 50 and 372 and to change requests of 350 and 369.
  bool resolveRelations();
  // Votes from now on.
  virtual void initialize(const SYMI::TConfirmationTokenPtr& token);
  void start() noexcept { loaderStarted_ = true; }

  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onChangeParameter(PARI::CMsgPARChangeParameter& message);
  void onImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message);
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { onChangeParameter(message); }
  void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message) override {
    onImmediatelyBeforeStart(message);
  }

  PARI::CParamSetPacker* getDefaultFootSet() override;

  CId2PresserFootFamily* getCurrentFamily() const noexcept { return currentFamily_; }
  bool isLastSelectOk() const noexcept { return lastSelectOk_; }
  bool isLmsRequired() const noexcept { return lmsRequired_; }
  std::int32_t getWrongFamilyConditionId() const noexcept { return wrongFamilyConditionId_; }
  PARI::CPublicParamSetPacker& getFootNameSet() noexcept { return *pfr_; }

 private:
  void findFamily(std::int32_t opticId);
  bool selectFoot(const std::string& footName);
  bool getSavedFootName(std::string& name) const;
  bool isCurrentFootPossible();
  bool isWrongFamilyConditionObserved() const;
  void publishPossibleNames();
  void sendCondition(bool fulfilled);
  void requestCurrentFootName(const std::string* name);

  CId2PresserFootFamily* currentFamily_ = nullptr;
  bool lastSelectOk_ = false;
  bool lmsRequired_ = false;
  bool loaderStarted_ = false;
  std::int32_t wrongFamilyConditionId_ = 0;
  std::unique_ptr<PARI::CPublicParamSetPacker> pfr_;
  std::unique_ptr<PARI::CParamSetPacker> defaultFootSet_;
};

}  // namespace PFRSorel2
