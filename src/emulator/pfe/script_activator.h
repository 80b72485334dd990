// Script activations: each watches one digital input point of the machine
// and runs a command script every time the point takes a configured value.
// The activator is the stored list of them ("PFE_ScriptActivator", object 1,
// its entries "PFE_ScriptActivation" in the collection "ScriptActivations").
//
// An activation is a statechart on the working thread it is built on (never
// the framework's main thread): idle until `start`, then observing, where it
// samples its point every 200 ms and runs its script once for every change
// to the configured value that a sample sees. `stop` returns it to idle; a
// later `start` keeps the point found before and only reads its value anew.
// The point is looked up, and the script loaded, at the first start; a point
// that is missing or no digital input, or a script that cannot be loaded, is
// reported as a warning on "PFE" and the activation goes on observing.
//
// An entry of another class than "PFE_ScriptActivation" in a stored or
// imported list is a fault of that file: traced, no entry is made, and the
// reader refuses the list (the persistence layer names the file); no
// activation is built from it and the emulator goes on without.
//
// Stored lists are read by the storage handler on its own thread, where no
// activation may live; so `readConfiguration` reads into records (stored
// attributes only, no statechart) and builds the activations from them on
// the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/sym/state_table.h"

namespace CMDI {
class CCmdExecuter;
}
namespace IOPI {
class IDigitalInput;
}

namespace PFE {

class CScriptActivator final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  class CScriptActivation final : public oxf::OMReactive, public SERI::IComplexType {
   public:
    // Builds the statechart, binds it to the working thread of the calling
    // thread (asserts that there is one and that it is not the main thread)
    // and starts it.
    CScriptActivation();
    // The stored attributes only: no thread, no behaviour; what a read on a
    // thread that may hold no activation makes.
    static CScriptActivation* createRecord();
    // Terminates the executer.
    ~CScriptActivation() override;

    // Send `evPFEStart` / `evPFEStop` (assert that the event was taken).
    void start();
    void stop();

    const char* getClassName() const override { return "PFE_ScriptActivation"; }
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return objectId_; }
    void setObjectId(std::uint16_t id) override { objectId_ = id; }

    const std::string& getPointId() const noexcept { return pointId_; }
    std::uint32_t getValue() const noexcept { return value_; }
    const std::string& getScriptName() const noexcept { return scriptName_; }
    void setConfiguration(std::string pointId, std::uint32_t value, std::string scriptName);
    bool isObserving() const noexcept { return observingIOPoint_.isActive(); }

   private:
    struct SRecordOnly {};
    explicit CScriptActivation(SRecordOnly);

    using TLeafState = SYM::TLeaf<CScriptActivation>;
    oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
    oxf::TakeEventStatus onObservingIOPoint(oxf::OMEvent& ev);
    void enterObservingIOPoint();
    void startObserving();
    void checkPoint();

    std::string pointId_;
    std::uint32_t value_ = 0;
    std::string scriptName_;
    std::uint16_t objectId_ = 1;
    IOPI::IDigitalInput* point_ = nullptr;
    CMDI::CCmdExecuter* executer_ = nullptr;
    std::uint32_t lastValue_ = 0;

    oxf::OMComponentState root_{*this, "CScriptActivation"};
    TLeafState idle_{*this, "idle", root_, &CScriptActivation::onIdle};
    TLeafState observingIOPoint_{*this, "observingIOPoint", root_,
                                 &CScriptActivation::onObservingIOPoint,
                                 &CScriptActivation::enterObservingIOPoint};
  };

  CScriptActivator() = default;
  // Deletes the activations.
  ~CScriptActivator() override;
  CScriptActivator(const CScriptActivator&) = delete;
  CScriptActivator& operator=(const CScriptActivator&) = delete;

  // Reads the stored list through the persistence manager and builds its
  // activations on the calling thread. Nothing stored, or no persistence
  // manager: no activations. Answers true.
  bool readConfiguration();
  // Start or stop every activation.
  void startActivations();
  void stopActivations();

  // Keeps the activation.
  void addActivation(CScriptActivation* activation);
  const std::vector<CScriptActivation*>& getActivations() const noexcept { return activations_; }

  const char* getClassName() const override { return "PFE_ScriptActivator"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // Entries of a list being read: activation records; another class name is
  // an assertion failure.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  std::vector<CScriptActivation*> activations_;
  std::uint16_t objectId_ = 1;
};

}  // namespace PFE
