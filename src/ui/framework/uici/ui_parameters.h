// One cached model per machine parameter for a UI application: the first
// request for an id makes its model, reads the id's last published value
// into it and turns this receiver's filter on for the id; every later
// publication that changes what the model holds reaches it; its last
// release takes it out again. Setting a model's value asks the parameter's
// owner for the change, through this object's sender. Two actions save the
// user's changes or discard them.
//
// Threads: the screen window thread only. The parameter-changed messages
// are delivered there by the channel's receiver mechanism; the map and the
// two actions are not locked.
#pragma once

#include <cstdint>
#include <map>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_action.h"

namespace UICI {

class CUIParameters;
class CUIParamAdapter;

// What a parameter value model offers its owner.
class CUIParameterCB {
 public:
  virtual ~CUIParameterCB() = default;
  virtual std::int32_t getParamId() = 0;
  // The parameter's new value.
  virtual void setParameter(const PARI::TParameterConstPtr& parameter) = 0;

  CUIParameters* getOwner() const noexcept { return owner_; }
  void setOwner(CUIParameters* owner) noexcept { owner_ = owner; }

 private:
  CUIParameters* owner_ = nullptr;
};

class CUIParameters : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // Sends the save order: every owner copies its changed TEMP values to
  // USER and stores its parameters.
  class CActionSaveSettings final : public IUIAction,
                                    public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
   public:
    using IUIAction::execute;
    void execute(float value) override;
  };

  // Sends the order to clear layer TEMP: every owner republishes, so the
  // models fall back to the user value or the default.
  class CActionClearSettings final : public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender,
                                     public IUIAction {
   public:
    using IUIAction::execute;
    void execute(float value) override;
  };

  CUIParameters();
  // The models outlive it without owner; the actions are let go.
  ~CUIParameters() override;
  CUIParameters(const CUIParameters&) = delete;
  CUIParameters& operator=(const CUIParameters&) = delete;

  // The id's model, never null; the caller takes its own reference.
  CUIParamAdapter* getParam(std::int32_t id);
  // The last value published for the id, or none.
  PARI::TParameterConstPtr readParameter(std::int32_t id);
  // Hands a publication to the id's model unless it repeats what the model
  // holds.
  void onParameterChanged(const PARI::TParameterConstPtr& parameter);
  // Called by a model that goes.
  void removeAdapter(CUIParamAdapter* model);

  UIF::IUIFActionCB* getClearSettingsAction();
  UIF::IUIFActionCB* getSaveSettingsAction();

  std::size_t getModelCount() const noexcept { return adapters_.size(); }

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

 private:
  std::map<std::int32_t, CUIParamAdapter*> adapters_;
  CActionClearSettings* clearSettings_ = nullptr;
  CActionSaveSettings* saveSettings_ = nullptr;
};

}  // namespace UICI
