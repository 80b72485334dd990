// The regulation's cost per sensor frame, on real time: the wall time from
// the emulated sensor's frame (its motion report fed into the point
// "uartKlv") to the regulator's handled report, with the regulation of the
// frame and its move request of the drive sent, in continuous mode and in
// shot mode; beside it, in the same run, a bare 3-byte read of the same
// point completed through the reader's one posted event. Mean and p99 over
// the frames of each run.
//
// Goal: p99 at most 1/100 of the 10 ms frame period, and at most ten times
// the bare read's p99. Counters: "mean_us", "p99_us", "bare_mean_us",
// "bare_p99_us", "moves_per_frame", and the goals "goal_p99_us" and
// "goal_to_bare" beside "to_bare" (p99 over the bare p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "../core/bench_threads.h"
#include "emulator/pfe/klv_point.h"
#include "emulator/pfe/network_file.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/command_runner.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/klv_writer.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/stop_measurement.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asl/uart_device_cb.h"
#include "support/phase_recorder.h"
#include "support/stream_forms.h"

namespace regulator_bench {

namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using TClock = std::chrono::steady_clock;

constexpr int kFrames = 100000;
constexpr double kFramePeriodUs = 10000.0;
constexpr double kGoalToBare = 10.0;
constexpr float kCountMm = 0.02F;
constexpr std::uint32_t kStitchLength = 2500;

std::string sensorNetwork() {
  return network(entry("Connected", testInput()) + entry("X", testInput()) + entry("Y", testInput()) +
                 entry("ResX", testInput()) + entry("ResY", testInput()) +
                 entry("Klv", node("KlvOutputPoint",
                                   attribute("PointId", "String", "uartKlv") +
                                       attribute("Description", "String", "regulator foot") +
                                       attribute("RangeMin", "UnsignedInteger", "0") +
                                       attribute("RangeMax", "UnsignedInteger", "1"),
                                   entry("Connected", reference("Connected")) + entry("PositionX", reference("X")) +
                                       entry("PositionY", reference("Y")) + entry("ResolutionX", reference("ResX")) +
                                       entry("ResolutionY", reference("ResY")) + entry("Behavior", constant("0")))));
}

std::string storedConfiguration() {
  std::ifstream in(std::string(VYX_FACTORY_DIR) + "/ASL/ASL_CAslConfigurations1.xml", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regulated sewing's side of the frames: each report is noted and the
// frame command queued again, as regulated sewing does.
class COwner final : public ASL::IKLVFootCB {
 public:
  void commandDone() override { handled(); }
  void fabricNotMoved() override { handled(); }
  void commandFailed() override { failures.fetch_add(1); }
  void commandTimeout() override { failures.fetch_add(1); }
  void applicationStarted() override {}
  void downloadIsNecessary() override {}
  void modeIs(std::uint8_t) override {}

  ASL::CCommandRunner* runner = nullptr;
  ASL::CGetSensorData* command = nullptr;
  // Set on the regulator's thread: the last frame's report queues nothing.
  bool requeue = true;
  TClock::time_point at;
  std::atomic<int> reports{0};
  std::atomic<int> failures{0};

 private:
  void handled() {
    at = TClock::now();
    reports.fetch_add(1, std::memory_order_release);
    if (requeue) runner->addToCmdList(command, this);
  }
};

// The bare read's callback.
class CBareRead final : public ASL::IKLVReaderCB {
 public:
  void onStreamRead() override {
    at = TClock::now();
    reads.fetch_add(1, std::memory_order_release);
  }
  void onTimeout() override { failures.fetch_add(1); }
  void onStreamError(bool) override { failures.fetch_add(1); }
  TClock::time_point at;
  std::atomic<int> reads{0};
  std::atomic<int> failures{0};
};

class CMoves final : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver {
 public:
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow&) override { count.fetch_add(1); }
  std::atomic<int> count{0};
};

// The sensor on its network, the regulator's link and frame command on the
// point, the drive's receiver of the moves.
class CRegulatorWorld {
 public:
  CRegulatorWorld() {
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    PFE::CKlvOutputPoint::resetShared();
    pfe().run([this] {
      registerTestKinds();
      space_ = std::make_unique<PFE::CExpressionNamespace>();
      readText(*space_, sensorNetwork());
      space_->link();
      input("Connected").set(1);
      input("ResX").set(kCountMm);
      input("ResY").set(kCountMm);
      sensor_ = dynamic_cast<PFE::CKlvOutputPoint*>(IOPI::getIOPointMGR()->getIOPoint("uartKlv"));
    });
    if (sensor_ == nullptr) return;
    point_ = IOPI::castToUartDevice(sensor_);
    (void)point_->activate();
    // The application started and the measurement begun before the link
    // reads: their answers do not reach the frame command. The sensor's own
    // 10 ms timer is stopped; the benchmark sends each frame itself.
    exchange("Z", 1);
    exchange("1", 0);
    pfe().run([this] { sensor_->MSGI::CMsgTimerReceiver::stop(); });
    drive().run([this] { moves_ = std::make_unique<CMoves>(); });
    asl().run([this] { buildLink(); });
  }
  ~CRegulatorWorld() {
    asl().run([this] {
      if (point_ != nullptr) (void)point_->setCallback(nullptr);
      sew_.reset();
      stop_.reset();
      sensorData_.reset();
      runner_.reset();
      deviceCB_.reset();
      reader_.reset();
      writer_.reset();
    });
    drive().run([this] { moves_.reset(); });
    pfe().run([this] { space_.reset(); });
    IOPI::deleteIOPointMGR();
    PFE::CKlvOutputPoint::resetShared();
  }
  CRegulatorWorld(const CRegulatorWorld&) = delete;
  CRegulatorWorld& operator=(const CRegulatorWorld&) = delete;

  bool isBuilt() const { return built_; }

  // Per frame the microseconds from the frame to the handled report.
  std::vector<double> regulateFrames(bool shotMode, int frames, double& movesPerFrame) {
    COwner owner;
    asl().run([&] {
      sensorData_->setStitchLength(kStitchLength);
      sensorData_->setShotMode(shotMode);
      sensorData_->prepareRun();
      sensorData_->enable();
      // The needle above the fabric: every frame is regulated.
      sensorData_->onPositionNotification(1);
      owner.runner = runner_.get();
      owner.command = sensorData_.get();
      runner_->addToCmdList(sensorData_.get(), &owner);
    });
    const int movesBefore = moves_->count.load();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames && owner.failures.load() == 0; ++i) {
      // Continuous mode: a sawtooth of 2 to 34 counts over nine frames moves
      // the mean of the filter's eight by 24 rpm or more from frame to frame,
      // past the hysteresis, so that each frame sends a move; shot mode:
      // slow fabric, a single stitch when a stitch length is due.
      const double counts = shotMode ? 2.0 : 2.0 + 4.0 * (i % 9);
      TClock::time_point from;
      pfe().run([&] {
        y_ += counts * kCountMm;
        input("Y").set(y_);
        from = TClock::now();
        sensor_->onTimeout(timer_);
      });
      while (owner.reports.load(std::memory_order_acquire) <= i && owner.failures.load() == 0) {
        std::this_thread::yield();
      }
      us.push_back(std::chrono::duration<double, std::micro>(owner.at - from).count());
      // The frame command is queued again and reads before the next frame;
      // the drive has taken the move (its messages come from a pool).
      asl().run([] {});
      drive().run([] {});
    }
    // The read still waiting ends with one more frame.
    asl().run([&] { owner.requeue = false; });
    pfe().run([&] { sensor_->onTimeout(timer_); });
    for (int spin = 0; spin < 1000000 && owner.reports.load() <= static_cast<int>(us.size()); ++spin) {
      std::this_thread::yield();
    }
    asl().run([&] { sensorData_->disable(); });
    movesPerFrame = static_cast<double>(moves_->count.load() - movesBefore) / static_cast<double>(us.size());
    return us;
  }

  // Per read the microseconds from the frame to the reader's posted event.
  std::vector<double> bareReads(int reads) {
    CBareRead bare;
    std::uint8_t buffer[3] = {};
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(reads));
    for (int i = 0; i < reads && bare.failures.load() == 0; ++i) {
      asl().run([&] { reader_->read(buffer, 3, &bare, 400); });
      TClock::time_point from;
      pfe().run([&] {
        y_ += 2.0 * kCountMm;
        input("Y").set(y_);
        from = TClock::now();
        sensor_->onTimeout(timer_);
      });
      while (bare.reads.load(std::memory_order_acquire) <= i && bare.failures.load() == 0) std::this_thread::yield();
      us.push_back(std::chrono::duration<double, std::micro>(bare.at - from).count());
    }
    benchmark::DoNotOptimize(buffer);
    return us;
  }

 private:
  benchsupport::CRunner& pfe() { return threads_.runner(0); }
  benchsupport::CRunner& asl() { return threads_.runner(1); }
  benchsupport::CRunner& drive() { return threads_.runner(2); }
  CTestInput& input(const char* name) { return dynamic_cast<CTestInput&>(space_->find(name)); }

  // A command written straight to the point and its answer taken off it.
  void exchange(const char* command, int answerBytes) {
    (void)point_->getStreamWriter()->write(command, 1);
    char answer[8] = {};
    for (int got = 0, spins = 0; got < answerBytes && spins < 100000; ++spins) {
      got += point_->getStreamReader()->read(answer + got, answerBytes - got);
    }
  }

  void buildLink() {
    oxf::OMThread* const thread = asl().getReactiveThread();
    reader_ = std::make_unique<ASL::CKLVReader>(thread);
    writer_ = std::make_unique<ASL::CKLVWriter>(thread);
    deviceCB_ = std::make_unique<ASL::CUartDeviceCB>(*reader_, *writer_);
    runner_ = std::make_unique<ASL::CCommandRunner>(thread);
    sensorData_ = std::make_unique<ASL::CGetSensorData>(reader_.get(), writer_.get());
    stop_ = std::make_unique<ASL::CStopMeasurement>(reader_.get(), writer_.get(), thread);
    sew_ = std::make_unique<ASL::CSewWithKlv>(reader_.get(), writer_.get(), thread);
    reader_->setConfiguration(&configuration_);
    sensorData_->setConfiguration(&configuration_);
    sensorData_->setVersions(&versions_);
    configuration_.setSensorData(sensorData_.get());
    configuration_.setSewWithKlv(sew_.get());
    configuration_.setTestKlvSensor(&testKlvSensor_);
    if (vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, storedConfiguration(), configuration_) != SERI::eStateOk) {
      return;
    }
    versions_.setSensorResolutionX(kCountMm);
    versions_.setSensorResolutionY(kCountMm);
    if (!reader_->connect() || !writer_->connect() || !reader_->openStream() || !writer_->openStream()) return;
    IOPI::CUartSettings settings;
    settings.initUartSettings();
    settings.setUartSettingsBaudrate(19200);
    (void)point_->configure(settings);
    if (!point_->setCallback(deviceCB_.get())) return;
    reader_->start(phase_.token());
    writer_->start(phase_.token());
    runner_->start(phase_.token());
    stop_->start(phase_.token());
    built_ = true;
  }

  benchsupport::CWorkingThreads threads_{"PFE", "ASL", "DRIVE"};
  std::unique_ptr<PFE::CExpressionNamespace> space_;
  PFE::CKlvOutputPoint* sensor_ = nullptr;
  IOPI::IUartDevice* point_ = nullptr;
  MSGI::CMsgTimer timer_;
  double y_ = 0.0;
  vyxtest::CPhaseRecorder phase_;
  ASL::CAslConfigurations configuration_;
  ASL::CKlvVersions versions_;
  ASL::CTestKlvSensorConfiguration testKlvSensor_;
  std::unique_ptr<ASL::CKLVReader> reader_;
  std::unique_ptr<ASL::CKLVWriter> writer_;
  std::unique_ptr<ASL::CUartDeviceCB> deviceCB_;
  std::unique_ptr<ASL::CCommandRunner> runner_;
  std::unique_ptr<ASL::CGetSensorData> sensorData_;
  std::unique_ptr<ASL::CStopMeasurement> stop_;
  std::unique_ptr<ASL::CSewWithKlv> sew_;
  std::unique_ptr<CMoves> moves_;
  bool built_ = false;
};

double meanOf(const std::vector<double>& us) {
  return us.empty() ? 0.0 : std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
}
double p99Of(std::vector<double> us) {
  if (us.empty()) return 0.0;
  std::sort(us.begin(), us.end());
  return us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void frameToReport(benchmark::State& state, bool shotMode) {
  CRegulatorWorld world;
  if (!world.isBuilt()) return state.SkipWithError("the sensor and the regulator's link were not built");
  for (auto _ : state) {
    double movesPerFrame = 0.0;
    const std::vector<double> regulated = world.regulateFrames(shotMode, kFrames, movesPerFrame);
    const std::vector<double> bare = world.bareReads(kFrames);
    if (regulated.size() != static_cast<std::size_t>(kFrames) || bare.size() != static_cast<std::size_t>(kFrames)) {
      return state.SkipWithError("a frame was not handled");
    }
    state.counters["mean_us"] = meanOf(regulated);
    state.counters["p99_us"] = p99Of(regulated);
    state.counters["bare_mean_us"] = meanOf(bare);
    state.counters["bare_p99_us"] = p99Of(bare);
    state.counters["to_bare"] = p99Of(regulated) / p99Of(bare);
    state.counters["moves_per_frame"] = movesPerFrame;
    state.counters["goal_p99_us"] = kFramePeriodUs / 100.0;
    state.counters["goal_to_bare"] = kGoalToBare;
  }
}

void BM_FrameToRegulatedReportContinuous(benchmark::State& state) { frameToReport(state, false); }
BENCHMARK(BM_FrameToRegulatedReportContinuous)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FrameToRegulatedReportShotMode(benchmark::State& state) { frameToReport(state, true); }
BENCHMARK(BM_FrameToRegulatedReportShotMode)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace regulator_bench
