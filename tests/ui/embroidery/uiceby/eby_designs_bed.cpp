/*
 * Builds the test bed in dependency order and takes it down again. Jobs for the control are posted
 * to its thread and the virtual clock is then drained, so a helper returns after its job has run.
 * Jobs for the models go through the window thread's runner. The locals that a posted job captures
 * by reference rely on that drain. The manager wrapper guards its set of asking threads with a
 * mutex, since the control, the window and the test reach it from different threads.
 */
#include "ui/embroidery/uiceby/eby_designs_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace vyxtest {

UEPI::ICombinedDesign* CWatchedUepMGR::getCombinedDesign() {
  std::lock_guard lock(mutex_);
  askers_.insert(oxf::OMThread::getCurrentOsThreadId());
  return real_.getCombinedDesign();
}

UEPI::ICombinedDesign* CWatchedUepMGR::createCombinedDesign() { return real_.createCombinedDesign(); }

void CWatchedUepMGR::setRecalculationThread(oxf::OMThread* thread) { real_.setRecalculationThread(thread); }

bool CWatchedUepMGR::askedOn(std::uint32_t thread) {
  std::lock_guard lock(mutex_);
  return askers_.count(thread) != 0;
}

// The file name is the class name followed by the object id, so id 10 ends in 10.xml. EBY_DATA
// wins over EBY when both hold the file; false means that neither does or that the text could not
// be read in.
bool CFactoryHoops::loadObject(SERI::IComplexType& object) {
  const std::string name = object.getClassName() + std::to_string(object.getObjectId()) + ".xml";
  std::ifstream file(factoryDir() + "/EBY_DATA/" + name);
  // A successful open clears the failure left by the first try, so the next check covers both
  // folders.
  if (!file) file.open(factoryDir() + "/EBY/" + name);
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  return readInForm(EStreamForm::eXmlenv, text.str(), object) == SERI::eStateOk;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not a
// failure.
std::string exampleFile(const std::string& name) {
  std::ifstream file(factoryDir() + "/../tools/examples/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

EbyDesignsTest::EbyDesignsTest() = default;

EbyDesignsTest::~EbyDesignsTest() = default;

void EbyDesignsTest::SetUp() {
  ChannelRuntime::SetUp();
  lines_.emplace();
  MSGI::startMessageDelivery();
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&hoops_, "test");
  root_ = std::make_unique<CDataRoot>();
  std::filesystem::create_directories(root_->file("EBY_PC_CARD"));
  root_->write("EBY_PC_CARD/SQUARE.EXP", exampleFile("square.exp"));
  root_->write("EBY_PC_CARD/SQUARE.INF", exampleFile("square.inf"));
  root_->write("EBY_PC_CARD/BLOCK_FONT.EXP", exampleFile("block_font.exp"));
  // The device manager must be installed before the storage devices are created; TearDown destroys
  // them in the opposite order.
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  SDDWin32::createStorageDevices();
  bus_.start();
  listener_.subscribe(0);
  manager_ = new CWatchedUepMGR();
  UEPI::IUepMGR::setInstance(manager_);
  controlThread_ = std::make_unique<oxf::OMThread>("UICEby");
  ASSERT_TRUE(controlThread_->start());
  control_ = std::make_unique<UICEby::CUICEbyControl>(controlThread_.get());
  ASSERT_TRUE(control_->start());
  window_ = &thread("WinThread", 10);
  // Both values are looked up from the current thread id, so they have to be taken on the window
  // thread itself. The models built next need windowThread_.
  window_->run([this] {
    windowThread_ = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
    windowOs_ = oxf::OMThread::getCurrentOsThreadId();
  });
  window_->run([this] { designs_ = std::make_unique<UICEby::CUICEbyCombinedDesign>(windowThread_); });
}

void EbyDesignsTest::TearDown() {
  // The models go first, on the thread they were built on, while the control and the design
  // manager still stand.
  window_->run([this] { designs_.reset(); });
  // A recalculation still running ends, and its pause with it, before
  // the control's stop waits for the control's thread.
  if (UICEby::CUICEbyControl::post([](UICEby::CUICEbyControl& control) { control.clearDesigns(); })) {
    oxf::VirtualClock::drain();
  }
  oxf::VirtualClock::advance(500);
  control_->stop();
  controlThread_->end();
  // The control was given the thread's bare pointer, so it is destroyed before the thread object.
  control_.reset();
  controlThread_.reset();
  UEPI::IUepMGR::destroyInstance();
  listener_.unsubscribe();
  bus_.stop();
  SDDWin32::destroyStorageDevices();
  oxf::VirtualClock::drain();
  SDDI::IDeviceMGR::uninstall();
  root_.reset();
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&hoops_);
  lines_.reset();
  ChannelRuntime::TearDown();
}

// A fatal check here ends just this helper, and the calling test runs on. On failure the captured
// trace lines holding "Error" are added to the message.
void EbyDesignsTest::load(const std::string& path) {
  bool loaded = false;
  ASSERT_TRUE(UICEby::CUICEbyControl::post([&](UICEby::CUICEbyControl& control) {
    UICEby::SDesignFacts facts;
    loaded = control.loadDesign(path, facts);
  }));
  oxf::VirtualClock::drain();
  if (!loaded) {
    std::string why;
    for (const std::string& line : lines_->lines()) {
      if (line.find("Error") != std::string::npos) why += line + "\n";
    }
    FAIL() << path << " was not loaded:\n" << why;
  }
}

void EbyDesignsTest::onControl(std::function<void(UICEby::CUICEbyControl&)> job) {
  ASSERT_TRUE(UICEby::CUICEbyControl::post(std::move(job)));
  oxf::VirtualClock::drain();
}

// If the control refuses the job, the check in onControl fails and a default status comes back.
UICEby::SEbyControlStatus EbyDesignsTest::status() {
  UICEby::SEbyControlStatus now;
  onControl([&](UICEby::CUICEbyControl& control) { now = control.getStatus(); });
  return now;
}

std::string EbyDesignsTest::state() { return UICEby::nameOf(status().state); }

void EbyDesignsTest::post(oxf::OMEvent* event) {
  ASSERT_TRUE(UICEby::CUICEbyControl::post(event));
  oxf::VirtualClock::drain();
}

bool EbyDesignsTest::traced(const std::string& text) {
  const std::vector<std::string> all = lines_->lines();
  return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void EbyDesignsTest::onWindow(std::function<void()> job) { window_->run(std::move(job)); }

void EbyDesignsTest::refresh() {
  onWindow([this] { designs_->refresh(); });
}

// Read directly on the caller's thread, so call it after refresh or onWindow has come to rest.
const UICEby::SDesignSnapshot& EbyDesignsTest::snapshot() { return designs_->getSnapshot(); }

}  // namespace vyxtest
