// The stitch manager statechart of the sewing controller: keeps the stitch
// program's changes and the sewing in step. Every change of the stitch
// program first sends it into `editing`; a start of the main drive leaves
// `editing`, re-establishes the sewing position in the processor and only
// then confirms the start.
//
// States: ROOT -> working (sewing | editing (selected | deselected)).
// Transitions "to working with history" leave `working` and enter the leaf
// that was active again, re-running the exit and entry actions on the way.
//
// Posting without duplicates: `enterEditing`, `requestPostProcessing` and
// `releaseTieUpStitches` post nothing while an event of their class is still
// allocated in its pool (queued or being handled; the runtime releases an
// event only after its dispatch). A post the queue refuses is an assertion
// failure.
//
// Threads: everything runs on the sewing controller's thread ("SWC"). The
// triggered operations `toSwcQuitEditing` and `toSwcStartSewing` run the
// statechart step inside the caller's call, so they are only called there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/parameter.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "storage/sddi/logic_device.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}
namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class ISewingController;

// Ids of the two events taken synchronously by the triggered operations.
inline constexpr oxf::OMEventId toSwcQuitEditing_CStitchManager_Event_id = 31000;
inline constexpr oxf::OMEventId toSwcStartSewing_CStitchManager_Event_id = 31002;

class CStitchManager : public TCSI::CObservableReactive {
 public:
  // The statechart runs on the given thread (none: the main thread); no
  // sewing controller until `setItsISewingController`.
  explicit CStitchManager(oxf::OMThread* thread = nullptr);
  ~CStitchManager() override;
  CStitchManager(const CStitchManager&) = delete;
  CStitchManager& operator=(const CStitchManager&) = delete;

  // The operations the bus client, the snapshot and the sewing modes call
  // are virtual as well, so that their tests can record them.

  // Rewinds the processor to the element (traced shared rewind).
  virtual void rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  virtual ISewingController* getItsISewingController() const;

  // Starts the statechart; warns and answers false when that fails.
  bool startBehavior() override;
  void setItsISewingController(ISewingController* sewingController);

  // ---- changes of the stitch program (bus client) ----
  // Loads the combination, rewinds to its length-control pattern; answers
  // the processor's result. Does not enter editing.
  virtual bool loadNewCombination(const SDDI::TCatalogReaderPtr& aCombinationReader);
  virtual void loadAndInsertPattern(const SDDI::TCatalogReaderPtr& aCombinationReader,
                            std::int32_t aPatternIdx, ISewingController* aTheSewingController);
  virtual void loadCombinationAndReplacePattern(const SDDI::TCatalogReaderPtr& aCombinationReader,
                                        std::int32_t patternIndex,
                                        ISewingController* aTheSewingController);
  // Refused (traced) while the machine runs.
  virtual void removePatternFromCombination(std::int32_t patternIndex,
                                    ISewingController* aTheSewingController);
  virtual void rewindToStart();
  virtual bool saveCombination(const SDDI::TCatalogWriterPtr& writer);
  // Clears the layer (`value` not 0: the current pattern only), refreshes
  // the restricted range and turns a replay length-control mode back into
  // its recording mode.
  virtual void resetStitchSettings(std::int32_t layer, std::int32_t value);
  virtual std::int32_t storeCombinationSettings();
  virtual void saveSettings();

  // ---- called by the sewing controller and other parts ----
  // False for no parameter; else enters editing and answers the processor.
  bool applyConnectingStitches(const PARI::TParameterConstPtr& parameter);
  virtual void quitEditing();
  void toSwcQuitEditing();
  // Queued or synchronous, as the configuration's
  // "UseEventsForNotifyImmediatelyBeforeStart" says.
  void requestStartSewing(std::int32_t aStartParameter);
  void toSwcStartSewing(std::int32_t aStartParameter);
  void enterEditing();
  void validateSelection();
  void invalidateSelection();
  // Nothing while the main drive runs (not remembered for later).
  void requestPostProcessing();
  void releaseTieUpStitches();
  bool isDeselected() const noexcept { return myDeselected; }
  bool isEditing() const noexcept { return myEditing; }
  bool isCombinationEmpty();
  virtual std::uint16_t getCombinationObjectId();
  virtual bool getCombinationTitle(std::string& title);
  virtual void exportSewnStitches(bool flag);
  void notifyModeChanged();
  void reapplyCombinationMode();
  // From the last published SEW_COMBINATION_REWIND_IMPLIZIT_MODE.
  bool isImplicitRewindRequired();
  // False, traced, while that controller's main drive runs.
  bool isMachineStopped(ISewingController* sewingController);

 private:
  class CRoot;
  class CWorking;
  class CSewing;
  class CEditing;
  class CSelectionState;
  class CSelected;
  class CDeselected;

  USPI::IUniversalSewingProcessor* processor() const;
  // The active leaf: where a transition "to working with history" ends.
  oxf::OMState& activeLeaf() const;
  // The sewing controller confirms the start (when it is set).
  void confirmStart(std::int32_t aStartParameter);
  // Queues the event to this statechart; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* event);
  // Rewinds to where the processor's command iterator stands.
  void resumeAtIteratorPosition();
  // Rewinds to the first pattern of the current pattern group, then resumes
  // at the iterator position.
  void restartFromPatternGroup();
  // The action of the post-processing event: elongation and re-initialising.
  void postProcess();
  // The combination starter's rewind for the length-control mode.
  void rewindToLengthControlPattern(std::int32_t mode);

  bool myDeselected = false;
  bool myEditing = false;
  ISewingController* itsISewingController = nullptr;
  // The states, made by the constructor in tree order.
  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CWorking> itsWorking;
  std::unique_ptr<CSewing> itsSewing;
  std::unique_ptr<CEditing> itsEditing;
  std::unique_ptr<CSelected> itsSelected;
  std::unique_ptr<CDeselected> itsDeselected;
};

}  // namespace SWC
