// The embroidery screens' design side on its test bed: the embroidery
// control on a thread of its own over the real design manager and storage
// devices, the sample designs of tools/examples on the card, the factory's
// hoop data, and a window thread on which the combined design's models
// live. The design manager is wrapped so that the test learns on which
// threads the combined design was asked for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/uep_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace vyxtest {

// One row of the control's state table: from a state, by an input, with
// the facts, to a state (none: the input is refused) and the page shown.
struct SEbyRoadCase {
  const char* what;
  UICEby::EEbyState from;
  UICEby::EEbyInput input;
  UICEby::SEbyFacts facts;
  std::optional<UICEby::EEbyState> to;
  int page;
};

// Checks each row against the table: a refused input leaves the state,
// and so its page.
template <std::size_t N>
void expectRoad(const SEbyRoadCase (&cases)[N]) {
  for (const SEbyRoadCase& c : cases) {
    const std::optional<UICEby::EEbyState> next = UICEby::nextState(c.from, c.input, c.facts);
    ASSERT_EQ(next.has_value(), c.to.has_value()) << c.what;
    const UICEby::EEbyState shown = next.value_or(c.from);
    if (c.to) {
      EXPECT_EQ(UICEby::nameOf(shown), std::string(UICEby::nameOf(*c.to))) << c.what;
    }
    EXPECT_EQ(UICEby::pageOf(shown), c.page) << c.what;
  }
}

// The real design manager, noting the OS threads that ask it for its
// combined design (every design call starts there).
class CWatchedUepMGR final : public UEPI::IUepMGR {
 public:
  UEPI::ICombinedDesign* getCombinedDesign() override {
    std::lock_guard lock(mutex_);
    askers_.insert(oxf::OMThread::getCurrentOsThreadId());
    return real_.getCombinedDesign();
  }
  UEPI::ICombinedDesign* createCombinedDesign() override { return real_.createCombinedDesign(); }
  void setRecalculationThread(oxf::OMThread* thread) override { real_.setRecalculationThread(thread); }
  bool askedOn(std::uint32_t thread) {
    std::lock_guard lock(mutex_);
    return askers_.count(thread) != 0;
  }

 private:
  UEPExp::CUepExpMGR real_;
  std::mutex mutex_;
  std::set<std::uint32_t> askers_;
};

// The factory's stored hoops and the screens' hoop-type table, read from
// the checkout.
class CFactoryHoops final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    const std::string name = object.getClassName() + std::to_string(object.getObjectId()) + ".xml";
    std::ifstream file(factoryDir() + "/EBY_DATA/" + name);
    if (!file) file.open(factoryDir() + "/EBY/" + name);
    if (!file) return false;
    std::stringstream text;
    text << file.rdbuf();
    return readInForm(EStreamForm::eXmlenv, text.str(), object) == SERI::eStateOk;
  }
};

inline std::string exampleFile(const std::string& name) {
  std::ifstream file(factoryDir() + "/../tools/examples/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class EbyDesignsTest : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_.emplace();
    MSGI::startMessageDelivery();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&hoops_, "test");
    root_ = std::make_unique<CDataRoot>();
    std::filesystem::create_directories(root_->file("EBY_PC_CARD"));
    root_->write("EBY_PC_CARD/SQUARE.EXP", exampleFile("square.exp"));
    root_->write("EBY_PC_CARD/SQUARE.INF", exampleFile("square.inf"));
    root_->write("EBY_PC_CARD/BLOCK_FONT.EXP", exampleFile("block_font.exp"));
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
    window_->run([this] {
      windowThread_ = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
      windowOs_ = oxf::OMThread::getCurrentOsThreadId();
    });
    window_->run([this] { designs_ = std::make_unique<UICEby::CUICEbyCombinedDesign>(windowThread_); });
  }
  void TearDown() override {
    window_->run([this] { designs_.reset(); });
    // A recalculation still running ends, and its pause with it, before
    // the control's stop waits for the control's thread.
    if (UICEby::CUICEbyControl::post([](UICEby::CUICEbyControl& control) { control.clearDesigns(); })) {
      oxf::VirtualClock::drain();
    }
    oxf::VirtualClock::advance(500);
    control_->stop();
    controlThread_->end();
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

  // Loads the card's file after the last design (on the control's thread).
  void load(const std::string& path) {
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
  // Runs the job on the control's thread and lets the process rest.
  void onControl(std::function<void(UICEby::CUICEbyControl&)> job) {
    ASSERT_TRUE(UICEby::CUICEbyControl::post(std::move(job)));
    oxf::VirtualClock::drain();
  }
  // The control's status, and its state's name, as they stand now.
  UICEby::SEbyControlStatus status() {
    UICEby::SEbyControlStatus now;
    onControl([&](UICEby::CUICEbyControl& control) { now = control.getStatus(); });
    return now;
  }
  std::string state() { return UICEby::nameOf(status().state); }
  // Posts the event to the control and lets the process rest.
  void post(oxf::OMEvent* event) {
    ASSERT_TRUE(UICEby::CUICEbyControl::post(event));
    oxf::VirtualClock::drain();
  }
  // Whether a captured trace line holds the text.
  bool traced(const std::string& text) {
    const std::vector<std::string> all = lines_->lines();
    return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  // Runs the code on the window thread and lets the process rest.
  void onWindow(std::function<void()> job) { window_->run(std::move(job)); }
  // Asks for a snapshot and waits for it.
  void refresh() {
    onWindow([this] { designs_->refresh(); });
  }
  const UICEby::SDesignSnapshot& snapshot() { return designs_->getSnapshot(); }

  std::optional<CLineCapture> lines_;
  CFactoryHoops hoops_;
  std::unique_ptr<CDataRoot> root_;
  CMsgBusRuntime bus_;
  CRecalculationListener listener_;
  CWatchedUepMGR* manager_ = nullptr;
  std::unique_ptr<oxf::OMThread> controlThread_;
  std::unique_ptr<UICEby::CUICEbyControl> control_;
  CRunner* window_ = nullptr;
  oxf::OMThread* windowThread_ = nullptr;
  std::uint32_t windowOs_ = 0;
  std::unique_ptr<UICEby::CUICEbyCombinedDesign> designs_;
};

}  // namespace vyxtest
