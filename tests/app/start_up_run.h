// Test support of the in-process runs: the subsystem managers of the start-up
// order on virtual time over a data root holding the factory data, with the
// sewing processor's services, the I/O point manager and the platform
// emulator on the factory network as the entry makes them, run from the
// entry's wait to the user's stop request.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/application_main.h"
#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_factory.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "embroidery/emmcmdans/module_cmd_mgr_ans.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "hostlink/ucswin32/ucs_win32_mgr.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/mac/machine_controller_mgr.h"
#include "machine/mac/startup_mode_investigator.h"
#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/oxf.h"
#include "scripts/cmdi/cmd_factory.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "support/data_root.h"
#include "support/entry_run.h"
#include "support/scripted_channel.h"
#include "support/system_runtime.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/sym_trace.h"
#include "system/sym/system_mgr.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/trace_control_mgr.h"
#include "support/factory_dir.h"
#include "support/factory_install.h"

namespace apptest {

class StartUpRun : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    useWindowThread();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    buildSystem();
  }
  void TearDown() override {
    endSystem();
    root_.reset();
    // What this run kept goes with its data root, not into the next test.
    PARI::CParameterEEPromArchive::getInstance()->readAtStart();
    endRuntime();
  }

  // Ends the run and the system and builds them again on the same data
  // root, as the next run of the run command does: its install step, then
  // the start-up path up to the entry's wait. What the first run stored is
  // what the second finds.
  void restartOnTheSameDataRoot() {
    endSystem();
    endRuntime();
    SystemRuntime::SetUp();
    useWindowThread();
    buildSystem();
  }

  // The run command's install step of the factory data into the data root.
  void installFactoryData() { ASSERT_EQ(vyxtest::installFactoryData(root_->path()), ""); }

  // Puts the window thread the run uses in place of the test's plain one
  // before the system is built (the screen's own opens the screen window).
  virtual void useWindowThread() {}
  // Changes the installed factory data before the system is built.
  virtual void adjustDataRoot(vyxtest::CDataRoot&) {}
  // Undoes what `adjustDataRoot` set up beside the data, once the run ended.
  virtual void releaseDataRoot() {}
  // Whether the run has the upper shaft control's manager the entry installs
  // (the sewing controller then makes its control in the sewing modes); the
  // runs that stand in for the controller's composition make their own.
  virtual bool withTheUpperShaftControlManager() const { return false; }

  void runEntry() {
    // No host answers: the trace control settles after its 2000 ms wait and
    // puts every source back to its default level, so the system manager's
    // Info lines are switched on again after that.
    (void)TCSI::ITraceControlMgr::instance();
    oxf::VirtualClock::advance(2000);
    SYM::symTrace().setLevel(TCSI::eTraceInfo);
    entry_ = std::make_unique<vyxtest::CEntryRun>();
    // The stepper axes' calibration runs take their time: each calibration
    // settles for 10 ms, and the axis waits as long again after a command
    // that started inside its window.
    oxf::VirtualClock::advance(kCalibrationRunsMs);
    // The welcome screen before the first run mode.
    oxf::VirtualClock::advance(kWelcomeMs);
  }
  static constexpr std::uint32_t kCalibrationRunsMs = 40;
  static constexpr std::uint32_t kWelcomeMs = MAC::CStartupModeInvestigator::kWelcomeMs;
  // Asks the machine control to end the run and lets virtual time pass until
  // the entry woke up (each of the 35 managers takes its 5 ms to terminate).
  void stopRun() {
    MAC::CMachineControllerMGR::onTerminationRequest();
    for (int i = 0; i < 50 && !entry_->ended(); ++i) oxf::VirtualClock::advance(100);
    entry_->join();
  }

  // Ends the run and expects the orderly end: every subsystem terminates in
  // its turn and nothing is left running.
  void expectAnOrderlyEnd() {
    stopRun();
    EXPECT_TRUE(entry_->ended()) << "the entry ended";
    EXPECT_TRUE(capture_->has("*********** Bye ************"));
    EXPECT_FALSE(capture_->has("did not terminate in time"));
    EXPECT_FALSE(capture_->has("did not prepare termination in time"));
    EXPECT_EQ(SYM::CSubSystemRunner::getAliveCount(), 0U) << "no subsystem left running";
    EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  }

  // How often the machine control announced that the system started.
  static std::atomic<int>& startedNotices() {
    static std::atomic<int> count{0};
    return count;
  }

  // The message classes known before the run (the fixture's making, before
  // its set-up registers those of its run).
  const MSGI::IMsgFactory::TCreators messageClassesBefore_ = MSGI::IMsgFactory::instance().getCreators();
  vyxtest::CScriptedChannel host_;
  bool ownsPoints_ = false;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  TCS::CTraceControlMGR* traceControl_ = nullptr;
  std::unique_ptr<vyxtest::CEntryRun> entry_;

 private:
  static void noteStarted() { ++startedNotices(); }

  // The host channel, the data root as the run command makes it (the
  // factory data through its install step), the sewing processor's
  // services, the simulated machine and the subsystem managers.
  void buildSystem() {
    // The host channel the entry makes among the core services, with no
    // host behind it and no socket.
    ownsPoints_ = IOPI::getIOPointMGR() == nullptr;
    if (ownsPoints_) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(UCSWin32::kHostChannelName, &host_);
    installFactoryData();
    detachEmbroideryModule();
    adjustDataRoot(*root_);
    USPI::IUniversalSewingProcessorMGR::setInstance(new REZ::CUniversalSewingProcessorMGR());
    (void)REZ::CRezManager::instance();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    // The simulated machine with the factory network, as the entry makes it
    // before the managers: the main drive, the safety circuit and the foot
    // control find their points in it.
    PFE::CPlatformEmulatorMGR::create();
    // The storage device manager, as the entry installs it: the host data
    // exchange resolves its relations only with one.
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SYM::symTrace().setLevel(TCSI::eTraceInfo);
    // Messages sent during the start-up wait for its end, as in a new
    // process: after an earlier system they would go at once, before their
    // receivers are made (the main drive's encoder would never hear of the
    // windows the axes register, and an axis would wait for ever).
    MSGI::detail::resetMessageDelivery();
    // Class-wide values of the messages start empty with each process.
    CCVI::detail::forgetItemStates();
    CCVI::detail::forgetLimits();
    PARI::detail::forgetLastParameterValues();
    // The embroidery's state messages too: a wait for the stitch-out to reach
    // a stitch would otherwise end at once on an earlier run's last status.
    EBYI::detail::forgetKeptMessages();
    // So do the EEPROM-kept values: read from the EEPROM as it is now.
    PARI::CParameterEEPromArchive::getInstance()->readAtStart();
    startedNotices() = 0;
    MAC::CMachineControllerMGR::setStartedNotice(&noteStarted);
    // The module variant's command manager, which the entry installs before
    // any subsystem manager: the embroidery manager makes its design feed
    // (without one its initialisation is a fatal error).
    EMMCmd::IModuleCmdMgr::setInstance(new EMMCmdANS::CModuleCmdMgrANS());
    if (withTheUpperShaftControlManager()) USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
    SYM::CSystemMGR::create();
    traceControl_ = VYX::createSubsystemManagers();
    oxf::OXF::start();
    oxf::VirtualClock::drain();
  }
  // The runs sew: the embroidery module, attached on the factory network,
  // is taken off the machine (with a module on it the machine does not
  // sew). These runs register no script commands, so the module's
  // connection check does not load ("Failed to load: embroideryscripts.zip|
  // _check_module_connection.xml") and the start chooses Sewing.
  void detachEmbroideryModule() {
    const std::string network = root_->read("PFE/Network1.xml");
    const std::string item = "<Key>EmbroideryModule_In</Key>";
    const std::string attached = "<Value>1.0</Value>";
    const std::size_t at = network.find(attached, network.find(item));
    ASSERT_NE(at, std::string::npos) << "the factory network attaches the module";
    root_->write("PFE/Network1.xml", network.substr(0, at) + "<Value>0.0</Value>" + network.substr(at + attached.size()));
  }
  // Everything `buildSystem` made; a run still going is stopped first.
  void endSystem() {
    if (entry_ && !entry_->ended()) stopRun();
    if (entry_) entry_->join();
    entry_.reset();
    oxf::VirtualClock::drain();
    // The upper shaft control's parameter set is the process's, made by the
    // first control of the run on its thread, which ended with the run.
    USC::detail::releaseParameterSet();
    // As at the entry's end, so that the next run's sewing controller does
    // not find this run's manager.
    USCI::IUpperShaftControlMGR::uninstall();
    releaseDataRoot();
    delete traceControl_;
    traceControl_ = nullptr;
    SDDI::IDeviceMGR::uninstall();
    PFE::CPlatformEmulatorMGR::destroy();
    (void)IOPI::getIOPointMGR()->unregisterIOPoint(UCSWin32::kHostChannelName);
    if (ownsPoints_) IOPI::deleteIOPointMGR();
    USPI::IUniversalSewingProcessorMGR::destroyInstance();
    REZ::CRezManager::destroyInstance();
    EMMCmd::IModuleCmdMgr::destroyInstance();
    // The script commands a run registered, as its entry would, end with
    // it: a later run that registers none would otherwise load the scripts
    // its start leaves unloaded (the module's connection check) and show
    // another screen than when it runs alone.
    CMDI::detail::forgetCreators();
    // So do the message classes it registered, as its entry would; the ones
    // the process registered before the run stay.
    MSGI::IMsgFactory::instance().setCreators(messageClassesBefore_);
  }
  void endRuntime() {
    MAC::CMachineControllerMGR::setStartedNotice(nullptr);
    SystemRuntime::TearDown();
    SYM::symTrace().resetLevel();
    capture_.reset();
  }
};

}  // namespace apptest
