#include "app/application_main.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "axes/ffxi/ffx_cmds.h"
#include "axes/ffxi/ffxi_statics.h"
#include "axes/ffyi/ffy_cmds.h"
#include "axes/ffyi/ffyi_statics.h"
#include "axes/ffyom2/fabric_feed_y_mgr.h"
#include "axes/nbci/nbc_cmds.h"
#include "axes/nbci/nbci_statics.h"
#include "axes/npxi/npx_cmds.h"
#include "axes/npxi/npxi_statics.h"
#include "axes/npxom2/needle_position_x_mgr.h"
#include "axes/pfpi/pfp_cmds.h"
#include "axes/pfpi/pfpi_statics.h"
#include "axes/pfpom2/presser_foot_pressure_mgr.h"
#include "axes/ttai/tta_cmds.h"
#include "axes/ttai/ttai_statics.h"
#include "axes/ttang1/threading_regulation_mgr.h"
#include "axes/ufyi/ufyi_statics.h"
#include "core/mmu/container_pool_collection.h"
#include "core/msb/msg_bus_mgr.h"
#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_value.h"
#include "core/msgi/timer_cb_mgr.h"
#include "core/osswin32/os_service_mgr.h"
#include "designs/esp/embroidery_stitch_processor_mgr.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "embroidery/eby/embroidery_mgr.h"
#include "embroidery/ebyi/eby_cmds.h"
#include "embroidery/ebyi/ebyi_statics.h"
#include "embroidery/emfi/emf_cmds.h"
#include "embroidery/emm/eby_module_mgr.h"
#include "embroidery/emmcmd/emmcmd_types.h"
#include "embroidery/emmcmd/emmcmd_registration.h"
#include "embroidery/emmcmdans/module_cmd_mgr_ans.h"
#include "embroidery/emmcmdans/module_cmds_ans.h"
#include "emulator/pfe/listener_mgr.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/pfei_statics.h"
#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"
#include "hostlink/adx/data_exchange_mgr.h"
#include "hostlink/mgc/message_controller_mgr.h"
#include "hostlink/pac/parameter_controller_mgr.h"
#include "hostlink/spdi/spd_messages.h"
#include "hostlink/spds/serial_protokoll_mgr.h"
#include "hostlink/ucswin32/ucs_win32_mgr.h"
#include "io/iopi/iopi_registration.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/iopmgr/standard_io_point_loader.h"
#include "io/pdu/pdu_registration.h"
#include "machine/aodi/aodi_statics.h"
#include "machine/ccv/ccv_mgr.h"
#include "machine/ccvi/ccv_cmds.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/kici/kic_cmds.h"
#include "machine/kici/kici_statics.h"
#include "machine/kics/key_input_control_mgr.h"
#include "machine/pdcs/pointing_device_control_mgr.h"
#include "machine/mac/machine_controller_mgr.h"
#include "machine/maci/mode_cmds.h"
#include "machine/maci/mode_msgs.h"
#include "machine/miei/miei_statics.h"
#include "machine/mies/manual_increment_encoder_mgr.h"
#include "machine/pdci/pdc_cmds.h"
#include "machine/pdci/pdci_statics.h"
#include "machine/vfm/key_code_map.h"
#include "machine/vfm/vfm_cmds.h"
#include "machine/wfci/wfci_statics.h"
#include "maindrive/ums/upper_main_shaft_mgr.h"
#include "maindrive/umsi/umsi_statics.h"
#include "maindrive/umsi/ums_cmds.h"
#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/oxf.h"
#include "regulator/asl/automatic_stitch_length_mgr.h"
#include "regulator/asli/asli_statics.h"
#include "scripts/cmdi/cmd_output.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/csi/command_script_interpreter_mgr.h"
#include "scripts/srci/cmd_src_check_test_response.h"
#include "sensors/pdoi/power_down_cmd.h"
#include "sensors/utoi/uto_messages.h"
#include "scripts/srci/service_test_msgs.h"
#include "sensors/lmsfum/length_measurement_system_mgr.h"
#include "sensors/ltoom3/lower_thread_observer_mgr.h"
#include "sensors/mssi/mss_cmds.h"
#include "sensors/lmsi/lmsi_statics.h"
#include "sensors/mssi/mssi_statics.h"
#include "sensors/mssom2/manual_speed_sensor_mgr.h"
#include "sensors/pdoom2/power_down_observer_mgr.h"
#include "sensors/pfrsorel2/pf_recognition_mgr.h"
#include "sensors/utofum/upper_thread_observer_mgr.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swci/msg_swc_select_pattern.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_cmds.h"
#include "shaftcontrol/usci/usci_statics.h"
#include "shaftcontrol/ussi/cmd_uss_check.h"
#include "shaftcontrol/ussi/ussi_statics.h"
#include "shaftcontrol/ussom2/upper_shaft_security_mgr.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "storage/fsacmd/fsa_commands.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/pla/eeprom_device.h"
#include "storage/pla/persistence_mgr.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "system/exm/exm_mgr.h"
#include "system/exmi/exmi_messages.h"
#include "system/sym/system_mgr.h"
#include "system/symi/cmd_sym_get_sub_mode_string_to_id.h"
#include "system/tcs/tcs_messages.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "system/thm/thread_mgr.h"
#include "ui/embroidery/uiceby/uep_cmds.h"
#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/framework/uici/uic_cmds.h"
#include "ui/framework/uuii/uui_win_thread_holder.h"
#include "ui/framework/uuiwin32/mouse_cmds.h"
#include "ui/framework/uuiwin32/uui_win32_mgr.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/service/uicsimmirel2/uic_sim_mirel2_mgr.h"
#include "update/auc/auc_restart.h"
#include "update/auc/automatic_update_controller_mgr.h"

namespace VYX {
namespace {

std::atomic<bool> gInjectStartupFault{false};
std::atomic<bool> gRestartRequested{false};

// The update controller's restart: the same orderly end as the user's stop
// request (log, EEPROM image and stored objects written, the data root
// freed), after which the process asks to be started again.
void requestRestart() {
  gRestartRequested.store(true);
  MAC::CMachineControllerMGR::onTerminationRequest();
}

// Held like every message sent before start-up is complete. The entry's
// thread is no framework thread and has no sender: the message goes to the
// channel directly, as one made by the message factory would.
void sendStartupFault() {
  auto* message = new EXMI::CMsgEXMThrowException(EXMI::eVYX_Info, EXMI::eSeverityFatal,
                                                   kInjectedFaultText);
  EXMI::CMsgEXMThrowException::channel().send(*message, nullptr);
}

// Creates a manager, gives it its thread and hands it to its package.
template <class TManager, class TSetter>
TManager* startManager(TSetter setter) {
  auto* manager = new TManager();
  manager->registerWithThreadManager();
  setter(manager);
  return manager;
}

// Answers whether the process may go on with the data root the factory
// chose: not when another emulator works in it. Says where the root is when
// it is not where the user looks for it.
bool acceptDataRoot(const FSAWin32::CFileAccessFactory& files) {
  if (files.isDataRootInUse()) {
    const std::int32_t holder = files.getDataRootHolder();
    const std::string who = holder != 0 ? "process " + std::to_string(holder) : "another process";
    std::fprintf(stderr, "vyx: the data root \"%s\" is in use by %s\n",
                 files.getDataRoot().c_str(), who.c_str());
    return false;
  }
  const FSAWin32::EDataRootPlace place = files.getDataRootPlace();
  if (place == FSAWin32::EDataRootPlace::eTemporaryFolder ||
      place == FSAWin32::EDataRootPlace::eCurrentFolder) {
    std::printf("vyx: \"AppData\" cannot be used; the data root is \"%s\"\n",
                files.getDataRoot().c_str());
    std::fflush(stdout);
  }
  return true;
}

// Answers whether the simulated machine the emulator built can carry the
// system: not without a network, which is the factory data's (no subsystem
// finds its points then). Says what is missing, or which file breaks off
// where, and how it is installed.
bool acceptNetwork(const PFE::CPlatformEmulatorMGR& emulator, const std::string& dataRoot) {
  if (!emulator.isNetworkEmpty()) return true;
  const std::string fault = emulator.getNetworkFault();
  const std::string install = "bash scripts/install_factory.sh factory \"" + dataRoot + "\"";
  if (fault.empty() && !emulator.getCatalogFault().empty()) {
    // A fresh data root takes its class catalog from the import: without it
    // no class, the network's among them, is known.
    std::fprintf(stderr,
                 "vyx: the factory data in the data root \"%s\" cannot be used (%s); install it "
                 "from the checkout with: %s\n",
                 dataRoot.c_str(), emulator.getCatalogFault().c_str(), install.c_str());
  } else if (fault.empty()) {
    std::fprintf(stderr,
                 "vyx: no factory data in the data root \"%s\" (no network of the simulated "
                 "machine); install it from the checkout with: %s\n",
                 dataRoot.c_str(), install.c_str());
  } else {
    std::fprintf(stderr,
                 "vyx: the network of the simulated machine in the data root \"%s\" cannot be "
                 "used (%s); install the factory data from the checkout with: %s\n",
                 dataRoot.c_str(), fault.c_str(), install.c_str());
  }
  return false;
}

// The sewing processor's services: they hold pooled objects and go before
// the pools.
void endSewingProcessor() {
  USPI::IUniversalSewingProcessorMGR::destroyInstance();
  REZ::CRezManager::destroyInstance();
}

// The core services made before the subsystems, the simulated machine among
// them, and the runtime.
void endCoreServices() {
  // Before the emulator, whose IIC point it holds.
  FSAI::IEepromDevice::deleteInstance();
  PFE::CPlatformEmulatorMGR::destroy();
  PFGWin32::CPlatformEmulatorStandardGuiMGR::destroy();
  PFGWin32::CPlatformEmulatorStandardGuiMGR::endPresenter();
  SDDI::IDeviceMGR::uninstall();
  // A later run in the same process installs its own: a manager left behind
  // would hand the next machine's sewing controller a control of its own.
  USCI::IUpperShaftControlMGR::uninstall();
  THM::CThreadMgr::destroyInstance();
  THMI::IWinThread::destroyInstance();
  FSAI::deleteFileAccessFactory();
  OSSI::IOSServiceMGR::uninstall();
  oxf::OXF::end();
}

}  // namespace

// The trace control manager is given its thread like the others, but its
// package does not hand it to the system manager.
TCS::CTraceControlMGR* createSubsystemManagers() {
  startManager<CSI::CCommandScriptInterpreterMGR>(&CSI::CCommandScriptInterpreterMGR::setInstance);
  startManager<EXM::CExmMGR>(&EXMI::IExmMGR::setInstance);
  startManager<MGC::CMessageControllerMGR>(&MGC::CMessageControllerMGR::setInstance);
  startManager<MSB::CMsgBusMGR>(&MSBI::IMsgBusMGR::registerInstance);
  startManager<PAC::CParameterControllerMGR>(&PAC::CParameterControllerMGR::setInstance);
  startManager<PFE::CListenerMGR>(&PFE::CListenerMGR::setInstance);
  auto* traceControl = startManager<TCS::CTraceControlMGR>(&TCS::CTraceControlMGR::setInstance);
  startManager<SPDS::CSerialProtokollMGR>(&SPDI::ISerialProtokollMGR::setInstance);
  startManager<ADX::CDataExchangeMGR>(&ADXI::IDataExchangeMGR::setInstance);
  startManager<AUC::CAutomaticUpdateControllerMGR>(
      &AUCI::IAutomaticUpdateControllerMGR::setInstance);
  startManager<CCV::CCCVMGR>(&CCVI::ICCVMGR::setInstance);
  startManager<EBY::CEmbroideryMGR>(&EBYI::IEmbroideryMGR::setInstance);
  startManager<ESP::CEmbroideryStitchProcessorMGR>(
      &ESPI::IEmbroideryStitchProcessorMGR::setInstance);
  startManager<MAC::CMachineControllerMGR>(&MACI::IMachineControllerMGR::setInstance);
  startManager<SWC::CSewingControllerMGR>(&SWCI::ISewingControllerMGR::setInstance);
  startManager<PLA::CPersistenceMGR>(&PLAI::IPersistenceMGR::setInstance);
  startManager<ASL::CAutomaticStitchLengthMGR>(&ASL::CAutomaticStitchLengthMGR::setInstance);
  startManager<EMM::CEbyModuleMGR>(&EMM::CEbyModuleMGR::setInstance);
  startManager<UMS::CUpperMainShaftMGR>(&UMS::CUpperMainShaftMGR::setInstance);
  startManager<LMSFum::CLengthMeasurementSystemMGR>(
      &LMSI::ILengthMeasurementSystemMGR::setInstance);
  startManager<UTOFum::CUpperThreadObserverMGR>(&UTOI::IUpperThreadObserverMGR::setInstance);
  startManager<TTANG1::CThreadingRegulationMGR>(&TTAI::IThreadTensionAdjustmentMGR::setInstance);
  startManager<FFYOM2::CFabricFeedYMGR>(&FFYI::IFabricFeedYMGR::setInstance);
  startManager<MSSOM2::CManualSpeedSensorMGR>(&MSSOM2::CManualSpeedSensorMGR::setInstance);
  startManager<NPXOM2::CNeedlePositionXMGR>(&NPXI::INeedlePositionXMGR::setInstance);
  startManager<PDOOM2::CPowerDownObserverMGR>(&PDOI::IPowerDownObserverMGR::setInstance);
  startManager<PFPOM2::CPresserFootPressureMGR>(&PFPI::IPresserFootPressureMGR::setInstance);
  startManager<USSOM2::CUpperShaftSecurityMGR>(&USSOM2::CUpperShaftSecurityMGR::setInstance);
  startManager<LTOOM3::CLowerThreadObserverMGR>(&LTOI::ILowerThreadObserverMGR::setInstance);
  startManager<KICS::CKeyInputControlMGR>(&KICI::IKeyInputControlMGR::setInstance);
  startManager<PDCS::CPointingDeviceControlMGR>(&PDCI::IPointingDeviceControlMGR::setInstance);
  startManager<MIES::CManualIncrementEncoderMGR>(&MIEI::IManualIncrementEncoderMGR::setInstance);
  startManager<PFRSorel2::CPFRecognitionMGR>(&PFRSorel2::CPFRecognitionMGR::setInstance);
  startManager<UICMirel1::CUICMirel1MGR>(&UICI::IUICMGR::registerInstance);
  startManager<UICSimMirel2::CUICSimMirel2MGR>(&UICSimMirel2::CUICSimMirel2MGR::setInstance);
  startManager<UUIWin32::CUUIWin32MGR>(&UUII::IUUIMGR::registerInstance);
  return traceControl;
}

void injectStartupFault() noexcept { gInjectStartupFault.store(true); }

void registerMessageClasses() {
  MSGI::CMsgValue::registerCreator();
  EXMI::CMsgEXMThrowException::registerCreator();
  TCS::CMsgTCSWriteLogToFile::registerCreator();
  TCS::CMsgTCSEnableLogToFile::registerCreator();
  PARI::registerCMsgPARChangeParameter();
  PARI::registerCMsgPARParameterChanged();
  PARI::registerCMsgPARSaveParameterSettings();
  PARI::registerCMsgPARClearParameterLayer();
  PARI::registerCMsgPARResetParameterToFactory();
  CMDI::CMsgCMDOutput::registerCreator();
  SRCI::registerCMsgSRCTestCommand();
  SRCI::registerCMsgSRCTestResponse();
  SRCI::registerCMsgSRCTestUserConfirmed();
  IOPI::registerMessages();
  UMSI::registerMessages();
  USCI::registerMessages();
  USSI::registerMessages();
  MSSI::registerMessages();
  UTOI::registerMessages();
  LMSI::registerMessages();
  FFYI::registerMessages();
  FFXI::registerMessages();
  UFYI::registerMessages();
  NBCI::registerMessages();
  NPXI::registerMessages();
  TTAI::registerMessages();
  PFPI::registerMessages();
  PFEI::registerMessages();
  KICI::registerMessages();
  MIEI::registerMessages();
  PDCI::registerMessages();
  WFCI::registerMessages();
  AODI::registerMessages();
  SWCI::registerMsgSWCSelectPattern();
  SPDI::registerMessages();
  MACI::registerMessages();
  ASLI::registerMessages();
  EBYI::registerMessages();
  CCVI::registerMessages();
  UICI::CMsgUICMessageBoxResult::registerMessage();
  UICI::CMsgUICInput::registerMessage();
  UICI::CMsgUICMessageBoxClose::registerMessage();
  UICI::CMsgUICMessageBoxShow::registerMessage();
}

void registerCommandClasses() {
  CMDI::registerCommands();
  FSACmd::registerCommands();
  SRCI::registerCCmdSRCCheckTestResponse();
  USSI::registerCommands();
  USCI::registerCommands();
  MSSI::registerCommands();
  UTOI::registerCommands();
  PDOI::CCmdPDOPowerDown::registerCreator();
  UMSI::registerCommands();
  FFYI::registerCommands();
  FFXI::registerCommands();
  NBCI::registerCommands();
  NPXI::registerCommands();
  TTAI::registerCommands();
  PFPI::registerCommands();
  MACI::registerCommands();
  EBYI::registerCommands();
  EMFI::registerCommands();
  EMMCmd::registerCommands();
  EMMCmdANS::registerCommands();
  KICI::registerCommands();
  PDCI::registerCommands();
  UUIWin32::registerCommands();
  VFM::CCmdVFMCheckFunction::registerCreator();
  CCVI::registerCommands();
  UICEby::registerCommands();
  UICI::CCmdUICMessageBox::registerCommand();
  UICI::CCmdUICInput::registerCommand();
  SYMI::registerCmdSYMGetSubModeStringToId();
  IOPI::registerCommands();
  PARI::registerCommands();
  PDU::registerTypes();
  EMMCmd::registerTypes();
}

int applicationMain(int /*argc*/, char** /*argv*/) {
  // Every framework tick also counts the message timers down.
  oxf::OXF::setTickTimerFactory(&MSGI::CMyTimerFactory::getInstance());
  if (!oxf::OXF::initialize(10, 100, true)) {
    std::fprintf(stderr, "vyx: the statechart runtime cannot be initialised\n");
    return 1;
  }
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  auto* files = new FSAWin32::CFileAccessFactory(FSAWin32::getProcessDataRootPlaces());
  if (!acceptDataRoot(*files)) {
    // Nothing but the runtime and the OS services exist yet.
    delete files;
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
    return 1;
  }
  FSAI::setFileAccessFactory(files);
  THMI::IWinThread::setInstance(new UUII::CUUIWinThreadHolder());
  // The message, command and type factories are filled after the core
  // services exist (registerMessageClasses, registerCommandClasses): a
  // registration only enters a name, so one block per factory is enough.
  THM::CThreadMgr::create();
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice());
  PFGWin32::CPlatformEmulatorStandardGuiMGR::create();
  USPI::IUniversalSewingProcessorMGR::setInstance(new REZ::CUniversalSewingProcessorMGR());
  // The sewing processor package's single instances, made and wired before
  // any thread that sews runs.
  (void)REZ::CRezManager::instance();
  PFE::CPlatformEmulatorMGR::create();
  if (!acceptNetwork(*PFE::CPlatformEmulatorMGR::instance(), files->getDataRoot())) {
    // No subsystem exists yet; of the data root only the class catalog was
    // stored, as the storage took in its import on its way up.
    endSewingProcessor();
    endCoreServices();
    return 1;
  }
  MSGI::CTimerCBMgr::initFreeList();
  registerMessageClasses();
  TCSI::CObservablesAdmin::create();
  registerCommandClasses();
  EMMCmd::IModuleCmdMgr::setInstance(new EMMCmdANS::CModuleCmdMgrANS());
  UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
  SDDWin32::createStorageDevices();
  MMU::CContainerPoolCollection::create();
  IOPMgr::CStandardIOPointLoader::create();
  UCSWin32::CUCSWin32MGR::create();
  SYM::CSystemMGR::create();
  TCS::CTraceControlMGR* const traceControl = createSubsystemManagers();
  if (gInjectStartupFault.exchange(false) && EXMI::IExmMGR::instance() != nullptr) {
    sendStartupFault();
  }

  AUC::setRestartHook(&requestRestart);
  oxf::OXF::start();
  SYM::CSystemMGR::runUntilTerminated();
  AUC::setRestartHook(nullptr);
  // A stop during the start ends the run before delivery begins: what was
  // sent until then is still held, for receivers that are gone now.
  MSGI::dropHeldMessages();

  // The trace control never ran through the phases, so no runner deletes
  // it; it must be gone before the thread manager checks its threads.
  delete traceControl;

  UCSWin32::CUCSWin32MGR::destroyInstance();
  // The facade's components, then the package's services they use.
  endSewingProcessor();
  IOPMgr::CStandardIOPointLoader::destroy();
  MMU::CContainerPoolCollection::destroy();
  SDDWin32::destroyStorageDevices();
  UEPI::IUepMGR::destroyInstance();
  EMMCmd::IModuleCmdMgr::destroyInstance();
  TCSI::CObservablesAdmin::destroyInstance();
  VFM::CKeyCodeMap::destroyInstance();
  endCoreServices();
  return gRestartRequested.exchange(false) ? kRestartExitStatus : 0;
}

}  // namespace VYX
