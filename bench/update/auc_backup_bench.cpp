// Backup, verify and restore of the stitch-pattern device "Personal" with
// 200 programs of 5000 bytes on a directory device, beside copying the same
// bytes as 200 plain files through the file access. The goal: each job
// within 5 times the plain copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../core/bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "../storage/bench_data_root.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/byte_stream.h"
#include "storage/fsai/file_access.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "system/thm/thread_mgr.h"
#include "update/auc/auc_device_transfer.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_version.h"

namespace auc_backup_bench {

namespace {

// Together with the size below this makes 200 x 5000 = 1,000,000 bytes of program data for each
// pass of a benchmark.
constexpr int kPrograms = 200;
constexpr std::size_t kProgramSize = 5000;

// Waits for the one report of a run.
class CWaitingResult final : public AUCI::IAUCTaskResult {
 public:
  // The three reports come down to one success flag; the error code and the value are dropped.
  void taskFailed(std::int32_t) override { done(false); }
  void taskSucceededWithValue(float) override { done(true); }
  void taskSucceeded() override { done(true); }
  // The predicate lets a report that came in before the call end the wait at once. Clearing the
  // flag readies the object for the next run, so each run needs exactly one wait.
  bool wait() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return reported_; });
    reported_ = false;
    return succeeded_;
  }

 private:
  void done(bool succeeded) {
    const std::lock_guard lock(m_);
    reported_ = true;
    succeeded_ = succeeded;
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool reported_ = false;
  bool succeeded_ = false;
};

// The backup record of the device's root folder, made by hand.
class CSourceRecord final : public AUC::CAUCDevice {
 public:
  explicit CSourceRecord(oxf::OMThread* thread) : CAUCDevice(thread) {
    deviceName_ = "Personal";
    std::string bytes(kProgramSize, '\0');
    for (int p = 0; p < kPrograms; ++p) {
      // The program number shifts the pattern, so P0 starts with 0, 31, 62 and P3 with 3, 34, 65.
      // With 200 programs, fewer than the 256 values of a byte, no two programs have the same
      // contents.
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(p)) & 0xff);
      AUC::CAUCEntry* entry = createEntry();
      entries_.push_back(entry);
      entry->setName("P" + std::to_string(p));
      for (std::size_t at = 0; at < bytes.size(); at += AUC::kRawChunkSize) {
        // The last piece takes only what is left, so the pieces add up to the full 5000 bytes
        // whatever the chunk size.
        const std::size_t count = std::min<std::size_t>(AUC::kRawChunkSize, bytes.size() - at);
        entry->getData().append(bytes.data() + at, static_cast<std::int32_t>(count));
      }
    }
  }
  void writeTo(const std::string& path) {
    SERI::CBufferedFileWriter writer(0, path, true);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.doWriteObject(*this);
    // The flush comes while the writer below the streamer still exists; the streamer, declared
    // later, is also destroyed first.
    streamer.flush();
  }
};

// The jobs run on their own thread: each is started there (through the
// runner) and, once its report is in, the thread still finishes the event
// that made it. A job on the stack therefore goes only after one more round
// trip on that thread (`settle`).
struct CSystem {
  // The order matters: the services and the device manager are installed before the device is
  // registered, and the folders exist before the record is written and restored.
  CSystem() {
    if (!oxf::OXF::initialize()) std::abort();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THM::CThreadMgr::create();
    AUC::buildStatics();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    if (!thread.start()) std::abort();
    runner = std::make_unique<benchsupport::CRunner>(&thread);
    std::filesystem::create_directories(root.path() + "/Personal");
    std::filesystem::create_directories(root.path() + "/PC_CARD/Backup");
    std::filesystem::create_directories(root.path() + "/Copy");
    device = SDD::TProviderPtr(new SDDWin32::CWin32FsDevice("Personal", false));
    SDDI::IDeviceMGR::getInstance()->registerDevice(device.get());
    AUC::CAUCVersion::releaseThread();
    {
      AUC::CAUCVersion version;
      // The temporary record lives until the end of this statement, so it outlasts the writing.
      // The block then ends the version before the release that follows.
      CSourceRecord(&thread).writeTo(AUC::CAUCVersion::makePath(".bin", true));
    }
    AUC::CAUCVersion::releaseThread();
    // Restoring the handmade record fills the Personal folder with the program files that the
    // plain copy and the backup read.
    restoreAll();
  }
  ~CSystem() {
    // The thread ends before the runner that points to it is dropped.
    thread.end();
    runner.reset();
  }
  CSystem(const CSystem&) = delete;
  CSystem& operator=(const CSystem&) = delete;

  void restoreAll() {
    AUC::CAUCDeviceRestore restore(&thread);
    runner->run([&] { restore.start("Personal", &result); });
    if (!result.wait()) std::abort();
    // Without this the local restore object could be destroyed while the thread is still inside
    // the event that reported.
    settle();
  }
  // Returns once the thread has finished what it was doing.
  void settle() {
    // An empty job is enough: it gets its turn only after the event in progress.
    runner->run([] {});
  }
  void eraseFiles() {
    for (const auto& file : std::filesystem::directory_iterator(root.path() + "/Personal")) std::filesystem::remove(file);
  }

  // Declared first and so destroyed last: the data folder outlives the thread and the device.
  benchsupport::CBenchDataRoot root;
  oxf::OMThread thread{"AUC"};
  std::unique_ptr<benchsupport::CRunner> runner;
  SDD::TProviderPtr device;
  CWaitingResult result;
};

CSystem& sys() {
  // Built on first use, before the calling benchmark enters its timed loop, and shared by all four
  // benchmarks.
  static CSystem system;
  return system;
}

void BM_PlainCopy(benchmark::State& state) {
  // Needed even though the object is not used further: the call sets up the folders and the source
  // files.
  CSystem& s = sys();
  FSAI::IAbstractFactory& files = *FSAI::getFileAccessFactory();
  // At 20000 bytes the buffer has room for a whole program in one read.
  std::vector<char> buffer(4 * kProgramSize);
  for (auto _ : state) {
    for (int p = 0; p < kPrograms; ++p) {
      const std::string name = "P" + std::to_string(p);
      // Reader and writer go at the end of each pass, so opening and closing both files is part of
      // the measured cost.
      const std::unique_ptr<FSAI::IReader> in(files.createReader(false, "Personal/" + name));
      const std::unique_ptr<FSAI::IWriter> out(files.createWriter(false, "Copy/" + name, true));
      const std::int32_t got = in->read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
      benchmark::DoNotOptimize(out->write(buffer.data(), got));
    }
  }
  (void)s;
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
  CSystem& s = sys();
  // One object serves all iterations. The next start is a job on the same thread, so it runs after
  // the event that reported the previous result.
  AUC::CAUCDeviceBackup backup(&s.thread);
  for (auto _ : state) {
    s.runner->run([&] { backup.start("Personal", &s.result); });
    if (!s.result.wait()) state.SkipWithError("backup failed");
  }
  s.settle();
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

void BM_Verify(benchmark::State& state) {
  CSystem& s = sys();
  // The same class as for restoring, but started with `startVerify`.
  AUC::CAUCDeviceRestore verify(&s.thread);
  for (auto _ : state) {
    s.runner->run([&] { verify.startVerify("Personal", &s.result); });
    if (!s.result.wait()) state.SkipWithError("verify failed");
  }
  s.settle();
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State& state) {
  CSystem& s = sys();
  AUC::CAUCDeviceRestore restore(&s.thread);
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the folder outside the timing makes each pass create the files anew instead of
    // meeting those of the pass before.
    s.eraseFiles();
    state.ResumeTiming();
    s.runner->run([&] { restore.start("Personal", &s.result); });
    if (!s.result.wait()) state.SkipWithError("restore failed");
  }
  s.settle();
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace auc_backup_bench
