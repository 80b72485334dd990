// Test support of the central sewing controller's tests: the controller made
// on its own thread ("SWC") over a mocked sewing processor, the real stitch
// manager and manager, the real sewing worker with the axis server's axes,
// the recording parts of the rest of stitch execution, and the process-wide
// state they share reset around every test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/pari_test_support.h"
#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_condition_item_state_changed_sender.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_key_functions.h"
#include "sewing/controller/swc/swc_msg_parameter_changed_queue.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_presser_foot_pressure.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_coord_distributor.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "system/thm/thread_mgr.h"
#include "support/universal_sewing_processor_mock.h"
#include "support/upper_shaft_control_double.h"

namespace swctest {

// The processor's manager as the program entry installs it.
class CProcessorMGR final : public USPI::IUniversalSewingProcessorMGR {
 public:
  explicit CProcessorMGR(USPI::IUniversalSewingProcessor* processor) : processor_(processor) {}
  USPI::IUniversalSewingProcessor* getUniversalSewingProcessor() override { return processor_; }

 private:
  USPI::IUniversalSewingProcessor* processor_;
};

// Notes "id=value" of every parameter-changed message.
class CChangedWatcher final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CChangedWatcher() { setAllParamFilters(true); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    std::string text;
    if (const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true)) value->toString(text);
    seen.add(std::to_string(parameter->getId()) + "=" + text);
  }
  vyxtest::CStringLog seen;
};

// Notes "id=value" of every change request.
class CRequestWatcher final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CRequestWatcher() { setAllParamFilters(true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    std::string text;
    if (const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true)) value->toString(text);
    seen.add(std::to_string(parameter->getId()) + "=" + text);
  }
  vyxtest::CStringLog seen;
};

// Every piece of process-wide state the controller and its parts keep.
inline void resetProcessWideState() {
  SWC::CSwcKeyFunctions::resetActivationStates();
  SWC::CSewingController::CSwcConditionItemStateChangedSender::resetLastSent();
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::CSwcExecutionJournal::clear();
  if (SWC::CSwcLMSUpdater::hasInstance()) SWC::CSwcLMSUpdater::deleteInstance();
  SWC::CSwcLogicalAxis::resetClassState();
  SWC::CSwcAxisPresserFootPressure::resetClassState();
  SWC::CSwcCoordDistributor::resetTraceTableCount();
}

class SewingControllerFixture : public paritest::ParameterChannels {
 protected:
  using TProcessor = ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>;

  void SetUp() override {
    ParameterChannels::SetUp();
    resetProcessWideState();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    // The manager owns the controller's thread ("SWC").
    manager_ = std::make_unique<SWC::CSewingControllerMGR>();
    THM::CThreadMgr::instance().registerThreadOwner(manager_.get());
    swcRunner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    swc_ = swcRunner_.get();
    changed_ = makeOn<CChangedWatcher>(thread("GUI", 20));
    requests_ = makeOn<CRequestWatcher>(thread("PAR", 21));
    MSGI::startMessageDelivery();
    processor_ = std::make_unique<TProcessor>();
    USPI::IUniversalSewingProcessorMGR::setInstance(new CProcessorMGR(processor_.get()));
    stitchManager_ = makeOn<SWC::CStitchManager>(*swc_, swc_->getReactiveThread());
    shaft_ = &vyxtest::CUpperShaftControlMGRDouble::installed();
  }

  void TearDown() override {
    swc_->run([&] { controller_.reset(); });
    swc_->run([&] { stitchManager_.reset(); });
    shaft_->reset();
    // The worker's axes live on the controller's thread, as their server.
    swc_->run([] { SWC::CSwcAxisServer::destroyInstance(); });
    oxf::VirtualClock::drain();
    swcRunner_.reset();
    manager_.reset();
    USPI::IUniversalSewingProcessorMGR::destroyInstance();
    processor_.reset();
    changed_.reset();
    requests_.reset();
    SWC::traceSource().resetLevel();
    lines_.reset();
    resetProcessWideState();
    ParameterChannels::TearDown();
  }

  // The controller, made on its thread.
  SWC::CSewingController& make() {
    controller_ = makeOn<SWC::CSewingController>(*swc_, std::string("SwcParameters"),
                                                 stitchManager_.get(), manager_.get());
    return *controller_;
  }
  // Runs the job on the controller's thread and waits for rest.
  void onSwc(const std::function<void()>& job) { swc_->run(job); }

  // A published value, as if its owner had sent it.
  static void published(const PARI::TParameterConstPtr& parameter) {
    PARI::detail::rememberLastParameterValue(parameter);
  }
  static PARI::TParameterPtr parameterOf(std::int32_t id, PARI::CVariant* value,
                                        PARI::CVariant* min = nullptr,
                                        PARI::CVariant* max = nullptr) {
    return PARI::TParameterPtr(new PARI::CParameter(id, value, min, max));
  }
  // The processor's control link of the id answers the parameter.
  void controlLink(std::int32_t id, const PARI::TParameterConstPtr& parameter) {
    ON_CALL(*processor_, getParameter(id, -1, -1, -1, false))
        .WillByDefault(::testing::Return(parameter));
  }
  // The lines of the journal that start with the prefix.
  static std::vector<std::string> journal(const std::string& prefix) {
    return SWC::CSwcExecutionJournal::linesStartingWith(prefix);
  }
  // Whether a trace line ends with the text.
  bool traced(const std::string& text) { return lines_->has(text); }
  std::vector<std::string> tracedLines() { return lines_->lines(); }

  std::unique_ptr<vyxtest::CRunner> swcRunner_;
  vyxtest::CRunner* swc_ = nullptr;
  std::unique_ptr<TProcessor> processor_;
  std::unique_ptr<SWC::CSewingControllerMGR> manager_;
  std::unique_ptr<SWC::CStitchManager> stitchManager_;
  std::unique_ptr<SWC::CSewingController> controller_;
  std::unique_ptr<CChangedWatcher> changed_;
  std::unique_ptr<CRequestWatcher> requests_;
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  // What reached the upper shaft control, once the main drive registered.
  vyxtest::CUpperShaftControlMGRDouble* shaft_ = nullptr;
};

}  // namespace swctest
