// CPU per stitch of stitch execution's per-stitch path, from the sewing
// worker's clock generator on: one entry into the trigger window (the command getter pulls the next command from the real
// stitch supply, fits and reports it, the distributor sends its needle
// position and writes its coordinate table) and one exit (the feeds of that
// command and the needle-bar clutch), at the trace levels 3 (default) and 4
// (info, with every table and line of the path written). The supply is the
// facade over the process's command supplier and the registry's processor,
// walking one segment of 50 zig-zag stitches, rewound when it runs dry. No
// actuator is attached: the axes find no receiver and send nothing, so the
// figure is the path's own. Trace lines are made in full and dropped. The
// time is the process's CPU time (the path runs on a working thread); the
// counter "worst_us" is the longest single stitch in thread CPU time.
//
// The second benchmark runs the whole sewing controller as the program makes
// it, on its manager's thread, in place of the mock: its own worker, its
// operations registry with every in- and out-operation registered, its
// parameter queue and key functions. At each stitch every id bound to an
// out-operation leaves and enters the scope of its control link and of its
// state output, as when the processor moves into a new element, and each
// notification runs its operation on the real processor.
//
// The third runs the second with a storage device "Utility" that holds the
// utility stitches (tie-up, securing, connecting), as the machine's factory
// data holds them: the tie-up strategy then loads them once, where without
// the device it looks for them again, and warns of each, at every exit of
// its scope.
//
// A stitch has 46 ms at 1300 stitches per minute; the goal is at most 50 us.
#include <benchmark/benchmark.h>
#include <gmock/gmock.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_coord_distributor.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/combination_supplier_test_support.h"
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/swc_utility_stitches.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/fake_device_provider.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "platform/oxf/virtual_clock.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "system/tcsi/trace_source.h"
#include "system/thm/thread_mgr.h"

namespace coord_distributor_bench {

namespace {

constexpr int kStitches = 50;


REZ::TElementPtr zigZag() {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (int i = 0; i < kStitches; ++i) {
    segment->addChild(reztest::newAction(i % 2 == 0 ? 0.5F : -0.5F, 1.0F + 0.01F * static_cast<float>(i)));
  }
  pattern->addChild(segment);
  combination->addChild(pattern);
  return combination;
}

// The storage device "Utility" with one stored combination of each utility
// stitch kind (one pattern of one segment of two stitches), registered with
// a device manager of its own while it lives.
class CUtilityStorage {
 public:
  CUtilityStorage() {
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    root_ = SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder("\\", nullptr, children_));
    device_ = new vyxtest::CFakeProvider(REZ::CSwcUtilityStitches::kUtilityDevice, log_);
    device_->addRef();
    device_->setRoot(root_);
    device_->setReaders([this](const PCC::CCatalogEntry& entry) {
      const auto stored = programs_.find(entry.getName());
      return stored == programs_.end() ? SDDI::TCatalogReaderPtr() : suppliertest::readerOf(stored->second);
    });
    using EType = REZ::Csew_pattern_type;
    for (const std::int32_t type :
         {EType::TIE_UP_STITCHES_REGULAR, EType::TIE_UP_STITCHES_STEP_STITCH, EType::TIE_UP_STITCHES_DECORATIVE_STITCH,
          EType::TIE_UP_STITCHES_BUTTONHOLE, EType::SECURING, EType::SECURING_IN_LINE_STYLE,
          EType::SECURING_ON_POSITION_STYLE, EType::CONNECTING_STITCH}) {
      const std::string name = "U" + std::to_string(type);
      auto* const entry = new PCC::CCatalogEntry(name, root_.get());
      entry->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, type));
      children_->add(entry);
      programs_[name] = suppliertest::newProgram({suppliertest::newPattern(name)}, name);
    }
    registered_ = SDDI::IDeviceMGR::getInstance()->registerDevice(device_);
    oxf::VirtualClock::drain();
  }
  CUtilityStorage(const CUtilityStorage&) = delete;
  CUtilityStorage& operator=(const CUtilityStorage&) = delete;
  ~CUtilityStorage() {
    if (registered_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device_);
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    device_->release();
    root_ = {};
  }
  bool isRegistered() const noexcept { return registered_; }

 private:
  vyxtest::CStringLog log_;
  vyxtest::CGivenChildren* children_ = new vyxtest::CGivenChildren;
  SDDI::TCatalogFolderPtr root_;
  vyxtest::CFakeProvider* device_ = nullptr;
  bool registered_ = false;
  std::map<std::string, REZ::TElementPtr> programs_;
};

// The tests' runtime (virtual clock, threads, message channels), driven by
// hand: the path runs on a working thread of its own, as on the machine.
class CBenchRuntime final : public vyxtest::ChannelRuntime {
 public:
  void up() { SetUp(); }
  void down() { TearDown(); }
  using ChannelRuntime::thread;
  void TestBody() override {}
};

double threadCpuMicroseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The processor with the zig-zag segment loaded and processed, the facade
// restarted on it; false when the combination was not processed.
bool loadZigZag(REZ::CProcessor* processor, USPI::IUniversalSewingProcessor* facade) {
  processor->setUp(false);
  const REZ::TElementPtr combination = zigZag();
  REZ::CRez2003StitchManager::findInstance()->getSingleModeSupplier().loadCombination(
      suppliertest::readerOf(combination, 21), true);
  if (!processor->setCombination(combination) || !processor->process(false)) return false;
  facade->restartRegularSewing(0, true);
  return true;
}

// The stitches through the worker's clock generator and distributor, with
// every bound id of the operations (none without them) changing scope; the
// process's CPU time is what the benchmark reports, the worst single stitch
// a counter. With a thread given, what the stitch queued on it (the
// controller's parts post to themselves) is dispatched after each stitch,
// inside the stitch's time, as the thread's loop does between stitches.
void runStitches(benchmark::State& state, REZ::CProcessor* processor,
                 USPI::IUniversalSewingProcessor* facade, SWC::CSwcSewingWorkerDualLayerCoords& worker,
                 SWC::CSwcOperations* operations, oxf::OMThread* ownThread) {
  std::vector<std::int32_t> bound;
  if (operations != nullptr) {
    for (std::int32_t id = 0; id <= 640; ++id) {
      if (operations->findOutOperation(id) != nullptr) bound.push_back(id);
    }
  }
  // A skipped benchmark does not enter its loop.
  if (!worker.doStartBehavior()) state.SkipWithError("the sewing worker did not start");
  SWC::CSwcClockGenerator& clock = *worker.getItsCSwcClockGenerator();
  const SWC::CSwcCoordDistributor& distributor = *worker.getItsCSwcCoordDistributor();
  std::int64_t rewinds = 0;
  double worst = 0.0;
  std::int64_t stitch = 0;
  std::int64_t worstStitch = 0;
  for (auto _ : state) {
    const double before = threadCpuMicroseconds();
    clock.setInWindow(true);
    clock.enterRelativeCoordsWindow();
    clock.setInWindow(false);
    clock.enterAbsoluteCoordsWindow();
    for (const std::int32_t id : bound) {
      operations->onCLExitScope(id);
      operations->onSOExitScope(id);
      operations->onCLEnterScope(id);
      operations->onSOEnterScope(id);
    }
    if (ownThread != nullptr) {
      while (oxf::OMEvent* ev = ownThread->takeEvent()) ownThread->dispatchEvent(ev);
    }
    const double spent = threadCpuMicroseconds() - before;
    if (spent > worst) {
      worst = spent;
      worstStitch = stitch;
    }
    ++stitch;
    // The supply's command of zeros says it ran dry: start over.
    if (distributor.getCurrentCommand()->getMyFabricFeedY() == 0.0) {
      processor->rewind(-1, -1, -1, false);
      facade->restartRegularSewing(0, false);
      ++rewinds;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rewinds"] = static_cast<double>(rewinds);
  state.counters["worst_us"] = worst;
  // Where in the segment the worst stitch fell (the supply walks it over
  // and over).
  state.counters["worst_at"] = static_cast<double>(worstStitch % kStitches);
  state.counters["scope_changes"] = static_cast<double>(2 * bound.size());
}

// The path alone, on the working thread (`thread`, which the worker's parts
// are bound to): the worker made as the controller makes it, the controller
// itself a mock that answers nothing.
void sewStitches(benchmark::State& state, oxf::OMThread* thread) {
  const supplytest::CFreshSupplyState fresh;
  REZ::CUniversalSewingProcessorMGR manager;
  USPI::IUniversalSewingProcessor* facade = manager.getUniversalSewingProcessor();
  auto* const processor = dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
  if (!loadZigZag(processor, facade)) {
    state.SkipWithError("the combination was not processed");
    return;
  }
  SWC::setUniversalSewingProcessor(facade);
  SWC::CSwcConfiguration configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(::testing::Return(&configuration));
  {
    // The sewing worker as the controller has it: its clock generator takes
    // the window edges as its edge receiver does and drives its distributor.
    SWC::CSwcSewingWorkerDualLayerCoords worker(&configuration, &controller, thread);
    runStitches(state, processor, facade, worker, nullptr, nullptr);
  }
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::CSwcAxisServer::destroyInstance();
  processor->setCombination(REZ::TElementPtr());
}

// The whole controller as the program makes it, on its manager's thread: its
// own worker, operations registry, parameter queue and key functions take
// every notification.
void sewWithTheController(benchmark::State& state, SWC::CSewingControllerMGR& manager) {
  const supplytest::CFreshSupplyState fresh;
  USPI::IUniversalSewingProcessor* facade =
      USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor();
  auto* const processor = dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
  if (!loadZigZag(processor, facade)) {
    state.SkipWithError("the combination was not processed");
    return;
  }
  {
    SWC::CStitchManager stitchManager(manager.getThread());
    SWC::CSewingController controller("SwcParameters", &stitchManager, &manager);
    auto* const worker = dynamic_cast<SWC::CSwcSewingWorkerDualLayerCoords*>(controller.getItsCSwcSewingWorker());
    if (worker == nullptr) {
      state.SkipWithError("the controller made another kind of worker");
    } else {
      runStitches(state, processor, facade, *worker, controller.getItsCSwcOperations(), manager.getThread());
    }
  }
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::CSwcAxisServer::destroyInstance();
  if (SWC::CSwcLMSUpdater::hasInstance()) SWC::CSwcLMSUpdater::deleteInstance();
  processor->setCombination(REZ::TElementPtr());
}

void sewOnTheRealSupply(benchmark::State& state, bool withController, bool withUtilityStitches = false) {
  CBenchRuntime runtime;
  runtime.up();
  {
    std::unique_ptr<CUtilityStorage> storage;
    if (withUtilityStitches) {
      storage = std::make_unique<CUtilityStorage>();
      if (!storage->isRegistered()) state.SkipWithError("the utility stitches' device was not registered");
    }
    // Lines are made in full and dropped.
    vyxtest::CLineCapture capture;
    TCSI::setStdOutLineSink([](std::string_view) {});
    SWC::traceSource().setLevel(static_cast<std::int32_t>(state.range(0)));
    if (withController) {
      // The controller's manager owns its thread ("SWC"), as in the program;
      // the processor's manager is made and goes on that thread.
      SWC::CSewingControllerMGR manager;
      THM::CThreadMgr::instance().registerThreadOwner(&manager);
      {
        vyxtest::CRunner swc(manager.getThread());
        MSGI::startMessageDelivery();
        swc.run([] { USPI::IUniversalSewingProcessorMGR::setInstance(new REZ::CUniversalSewingProcessorMGR()); });
        swc.run([&state, &manager] { sewWithTheController(state, manager); });
        swc.run([] {
          USPI::IUniversalSewingProcessorMGR::destroyInstance();
          REZ::CRezManager::destroyInstance();
        });
      }
      THM::CThreadMgr::instance().unregisterThreadOwner(&manager);
    } else {
      vyxtest::CRunner& swc = runtime.thread("SWC", 13);
      MSGI::startMessageDelivery();
      swc.run([&state, &swc] { sewStitches(state, swc.getReactiveThread()); });
      swc.run([] { REZ::CRezManager::destroyInstance(); });
    }
    SWC::traceSource().resetLevel();
    storage.reset();
  }
  runtime.down();
}

void BM_StitchEntryAndExitOnTheRealSupply(benchmark::State& state) { sewOnTheRealSupply(state, false); }
BENCHMARK(BM_StitchEntryAndExitOnTheRealSupply)->Arg(3)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_StitchWithEveryOperationChangingScope(benchmark::State& state) { sewOnTheRealSupply(state, true); }
BENCHMARK(BM_StitchWithEveryOperationChangingScope)
    ->Arg(3)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_StitchWithEveryOperationChangingScopeAndStoredUtilityStitches(benchmark::State& state) {
  sewOnTheRealSupply(state, true, true);
}
BENCHMARK(BM_StitchWithEveryOperationChangingScopeAndStoredUtilityStitches)
    ->Arg(3)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace coord_distributor_bench
