// Test support of the in-process runs that look at the embroidery screen:
// the whole start-up series on the installed factory data with the
// embroidery module attached on the simulated network and the sample square
// (tools/examples/square.exp and .inf) on the memory stick, the screen
// window on the headless screen, and what a user does there: the touches of
// the sewing screen's runs, the knobs, the embroidery control's page waited
// for, and the hoop put on as the module's hoop check tells it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/application_main.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/uep_mgr.h"
#include "eby_control_run.h"
#include "embroidery/ebyi/eby_messages.h"
#include "knob_hand.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing_screen_run.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/factory_dir.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace apptest {

class CEmbroideryScreenRun : public CSewingScreenRun {
 protected:
  // The module's connection check is a script: its commands are known to
  // the script factory, as the entry registers them. Each run registers
  // them before its start (the start-up run forgets them at the run's end).
  static void registerScriptCommands() { VYX::registerCommandClasses(); }
  // The factory network attaches the module (the start-up run takes it
  // off); the sample square on the memory stick; the design manager and the
  // storage devices, as the entry makes them among the core services.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    CSewingScreenRun::adjustDataRoot(root);
    setInitialValue(root, "EmbroideryModule_In", "1.0");
    std::filesystem::create_directories(root.file("EBY_PC_CARD"));
    for (const char* ending : {".exp", ".inf"}) {
      std::ifstream in(vyxtest::factoryDir() + "/../tools/examples/square" + ending, std::ios::binary);
      ASSERT_TRUE(in) << "square" << ending;
      root.write(std::string("EBY_PC_CARD/SQUARE") + (ending == std::string(".exp") ? ".EXP" : ".INF"),
                 std::string(std::istreambuf_iterator<char>(in), {}));
    }
    UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
  }
  // The value an input item of the stored network starts with.
  static void setInitialValue(vyxtest::CDataRoot& root, const std::string& key, const std::string& value) {
    const std::string network = root.read("PFE/Network1.xml");
    const std::string tag = "<Value>";
    const std::size_t item = network.find("<Key>" + key + "</Key>");
    ASSERT_NE(item, std::string::npos) << key;
    const std::size_t initial = network.find("<Key>InitialValue</Key>", item);
    ASSERT_NE(initial, std::string::npos) << key;
    const std::size_t from = network.find(tag, network.find("<Type>Float</Type>", initial)) + tag.size();
    const std::size_t to = network.find("</Value>", from);
    root.write("PFE/Network1.xml", network.substr(0, from) + value + network.substr(to));
  }
  void releaseDataRoot() override {
    if (devices_) SDDWin32::destroyStorageDevices();
    UEPI::IUepMGR::destroyInstance();
  }
  void TearDown() override {
    knobs_.reset();
    CSewingScreenRun::TearDown();
  }
  // The sewer's hand off the knobs before the system ends.
  void expectAnOrderlyEnd() {
    knobs_.reset();
    CSewingScreenRun::expectAnOrderlyEnd();
  }

  // Up to the design selection of the started machine: the storage devices
  // join the device manager the run built, as the entry's do.
  void startAtTheDesignSelection() {
    SDDWin32::createStorageDevices();
    devices_ = true;
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Embroidery *********"));
    ASSERT_TRUE(awaitPage(0)) << "the design selection";
  }
  // The sewer's hand on the panel's knobs, put there at the first turn;
  // the turn has moved what the knob moves once the burst has settled.
  void turnKnob(int knob, int ticks) {
    if (!knobs_) knobs_ = std::make_unique<CKnobHand>();
    knobs_->turn(knob, ticks);
    oxf::VirtualClock::advance(200);
  }
  // The large hoop put on, as the module's hoop check tells it.
  bool putOnTheLargeHoop() {
    return onControl([](UICEby::CUICEbyControl&) {
      EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender hoop;
      (void)hoop.send(10, 1, 0, 0, true, true);
    });
  }

  bool onControl(const std::function<void(UICEby::CUICEbyControl&)>& job) { return onEbyControl(job); }
  // The page the control shows; -1 when the control does not answer.
  int page() {
    int shown = -1;
    EXPECT_TRUE(onControl([&](UICEby::CUICEbyControl& control) { shown = control.getStatus().page; }));
    return shown;
  }
  // Lets virtual time pass until the control shows the page (at most 5 s).
  bool awaitPage(int wanted) {
    for (int i = 0; i < 50; ++i) {
      if (page() == wanted) return true;
      oxf::VirtualClock::advance(100);
    }
    return false;
  }

  // The points touched: the stick's tab and the first tile of the design
  // selection, the stitch-out of the design edit page, the OK of the
  // stitch-out page (the same place).
  static constexpr peg::PegPoint kStickTab{158, 30};
  static constexpr peg::PegPoint kFirstTile{55, 113};
  static constexpr peg::PegPoint kStitchOut{452, 235};
  static constexpr peg::PegPoint kOK{450, 235};

  bool devices_ = false;
  std::unique_ptr<CKnobHand> knobs_;
};

}  // namespace apptest
