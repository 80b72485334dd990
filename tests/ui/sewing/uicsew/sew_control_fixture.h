// The pattern control's test bed: the control on the test window thread,
// the real storage device manager with scripted stitch devices, the message
// bus with a listener that keeps what the control sends, and senders for
// the channels the control follows.
//
// Devices (property 43 = pattern number, 195 = stored order):
//   Practical   \ 1 {43=1,195=1}, 2 {43=2,195=2}, F {43=3,195=3,202="fam"}
//   Buttonhole  \ 2 {43=2}, 8 {43=8}
//   Quilt       \ 7 {43=7}
//   Decorative  \ 7 {43=7}, 9 {43=9}, 23_bannerSTITCHES\Inner\b, Plain\p
//   SewAlphabets \ 23_bannerSTITCHES\Inner\a
//   Personal    \ P {43=1, 202="fam", 195=1}
//   PatternFamilies \ m0 {202="fam",203=0}, m1 {202="fam",203=1}
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swci/msg_swc_select_pattern.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "support/msg_bus_runtime.h"
#include "support/scripted_device.h"
#include "system/thm/thread_mgr.h"
#include "platform/oxf/om_thread.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/sewing/uicsew/sew_control.h"

namespace vyxtest {

// Keeps the names of the bus messages the control sends to the sewing
// controller and the texts of its message boxes.
class CSewListener final : public MSBI::CMsgHandler {
 public:
  CSewListener() { enableMsgType(MSBI::eMsgAnyType, true); }
  ~CSewListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "sewListener"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& msg) override {
    note(msg.getReader().isNull() ? "load without reader" : "load");
  }
  void onMsgSewSaveCombination(MSBI::CMsgSewSaveCombination& msg) override {
    note(msg.getWriter().isNull() ? "save without writer" : "save");
  }
  void onMsgUIMessageBox(MSBI::CMsgUIMessageBox& msg) override {
    note("box " + msg.getText() + " / " + msg.getTextId());
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  void note(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class CLoadedPatterns final : public UICSew::CUICSewControl::ISewControlCB {
 public:
  void onPatternLoaded(const SDDI::TCatalogEntryPtr& entry) override {
    names.push_back(entry.isNull() ? "none" : entry->getName());
  }
  std::vector<std::string> names;
};

// The channels' senders, made on a thread of their own.
struct CSenders {
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender published;
  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
  USSI::CMsgUSSSet::CMsgUSSSetSender safety;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
  SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternSender select;
};

class SewControlTest : public ChannelRuntime {
 public:
  using Control = UICSew::CUICSewControl;

  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    bus_.start();
    listener_.subscribe(1);
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    buildDevices();
    for (auto& [name, provider] : devices_) SDDI::IDeviceMGR::getInstance()->registerDevice(provider.get());
    oxf::VirtualClock::drain();
    owner_ = &thread("Owner", 12);
    senders_ = makeOn<CSenders>(*owner_);
    win_ = &thread("UI", 10);
    win_->run([this] { ui_ = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId()); });
    control_ = new Control(winThread());
    ASSERT_TRUE(control_->create());
    ASSERT_TRUE(control_->resolveRelations());
    ASSERT_TRUE(control_->startBehavior(winThread()));
    control_->initialize(phases_.token());
    oxf::VirtualClock::drain();
    control_->start();
    oxf::VirtualClock::drain();
    control_->registerControlCB(&loaded_, true);
    forget();
  }
  void TearDown() override {
    control_->deinitialize(phases_.token());
    oxf::VirtualClock::drain();
    control_->terminate();
    oxf::VirtualClock::drain();
    delete control_;
    senders_.reset();
    oxf::VirtualClock::drain();
    listener_.unsubscribe();
    SDDI::IDeviceMGR::uninstall();
    devices_.clear();
    bus_.stop();
    PARI::detail::forgetLastParameterValues();
    UICSew::setScreenLayoutFlag(false);
    ChannelRuntime::TearDown();
  }

  oxf::OMThread* winThread() const { return ui_; }

  static PARI::TParameterPtr number(std::int32_t n) { return longProperty(PARI::SEW_COMBINATION_NUMBER, n); }
  static PARI::TParameterPtr index(std::int32_t n) { return longProperty(PARI::VYX_CATALOG_NODE_INDEX, n); }
  static PARI::TParameterPtr family() { return textProperty(PARI::SEW_PATTERN_FAMILY, "fam"); }

  virtual ~SewControlTest() = default;

  virtual void buildDevices() {
    const auto device = [this](const char* name) {
      SDDI::TCatalogFolderPtr root = newMemoryRoot();
      devices_.emplace_back(name, SDD::TProviderPtr(new CScriptedDevice(name, root)));
      return root;
    };
    const SDDI::TCatalogFolderPtr basics = device("Practical");
    addEntry(basics, "1", {number(1), index(1)});
    addEntry(basics, "2", {number(2), index(2)});
    addEntry(basics, "F", {number(3), index(3), family()});
    const SDDI::TCatalogFolderPtr buttonhole = device("Buttonhole");
    addEntry(buttonhole, "2", {number(2)});
    addEntry(buttonhole, "8", {number(8)});
    addEntry(device("Quilt"), "7", {number(7)});
    const SDDI::TCatalogFolderPtr decorative = device("Decorative");
    addEntry(decorative, "7", {number(7)});
    addEntry(decorative, "9", {number(9)});
    addEntry(addFolder(addFolder(decorative, "23_bannerSTITCHES"), "Inner"), "b", {number(10)});
    addEntry(addFolder(decorative, "Plain"), "p", {number(11)});
    addEntry(addFolder(addFolder(device("SewAlphabets"), "23_bannerSTITCHES"), "Inner"), "a", {number(12)});
    personalRoot_ = device("Personal");
    addEntry(personalRoot_, "P", {number(1), index(1), family()});
    const SDDI::TCatalogFolderPtr families = device("PatternFamilies");
    addEntry(families, "m0", {family(), longProperty(PARI::SEW_PATTERN_FAMILY_INDEX, 0)});
    addEntry(families, "m1", {family(), longProperty(PARI::SEW_PATTERN_FAMILY_INDEX, 1)});
  }

  CScriptedDevice& device(const std::string& name) {
    for (auto& [named, provider] : devices_) {
      if (named == name) return static_cast<CScriptedDevice&>(*provider);
    }
    ADD_FAILURE() << "no device " << name;
    return static_cast<CScriptedDevice&>(*devices_.front().second);
  }

  // Runs on the control's thread and waits until the process is at rest.
  void onControl(std::function<void()> job) { win_->run(std::move(job)); }

  void publish(std::int32_t id, PARI::CVariant* value) {
    const PARI::TParameterConstPtr p(new PARI::CParameter(id, value));
    owner_->run([&] { senders_->published.send(p); });
  }
  void request(std::int32_t id, PARI::CVariant* value) {
    const PARI::TParameterConstPtr p(new PARI::CParameter(id, value));
    owner_->run([&] { senders_->requests.send(p); });
  }
  void safety(bool active) {
    owner_->run([&] { senders_->safety.send(active); });
  }
  void drive(std::int32_t state) {
    owner_->run([&] { senders_->drive.send(state); });
  }
  void selectNumber(std::int32_t nr) {
    owner_->run([&] { senders_->select.sendMsgSWCSelectPattern(nr); });
  }

  // Shows the sewing category and forgets what the start did.
  void showPractical() {
    onControl([this] { control_->showSelection(1, false); });
    forget();
  }
  // Touches the stitch catalog's listed entry of the name.
  void touch(const std::string& name) {
    onControl([&] {
      UICUtil::CUIStorageDeviceCatalog* catalog = control_->getStitchCatalog();
      catalog->setValue(static_cast<float>(catalog->indexOfName(name)));
    });
  }
  // Touches the stitch catalog's listed folder of the name.
  void open(const std::string& name) { touch(name); }
  void forget() {
    listener_.take();
    loaded_.names.clear();
    for (auto& [name, provider] : devices_) {
      // Only the scripted devices keep a log.
      if (auto* scripted = dynamic_cast<CScriptedDevice*>(provider.get())) scripted->log().take();
    }
  }
  std::vector<std::string> log(const std::string& name) { return device(name).log().take(); }

  CLineCapture trace_;
  CMsgBusRuntime bus_;
  CSewListener listener_;
  CLoadedPatterns loaded_;
  vyxtest::CTokenWatch phases_;
  std::vector<std::pair<std::string, SDD::TProviderPtr>> devices_;
  SDDI::TCatalogFolderPtr personalRoot_;
  CRunner* owner_ = nullptr;
  std::unique_ptr<CSenders> senders_;
  CRunner* win_ = nullptr;
  oxf::OMThread* ui_ = nullptr;
  Control* control_ = nullptr;
};

}  // namespace vyxtest
