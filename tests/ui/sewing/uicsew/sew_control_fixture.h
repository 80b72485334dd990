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
#include "ui/sewing/uicsew/combination_preview.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/win_msg_box.h"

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
  void onMsgSewLoadAndInsertCombination(MSBI::CMsgSewLoadAndInsertCombination& msg) override {
    note("insert after " + std::to_string(msg.getInsertAfterIndex()));
  }
  void onMsgSewLoadCombinationAndReplacePattern(MSBI::CMsgSewLoadCombinationAndReplacePattern& msg) override {
    note("replace " + std::to_string(msg.getReplaceIndex()));
  }
  void onMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings& msg) override {
    note("reset " + std::to_string(msg.getLayer()) + " " + std::to_string(msg.getSecondValue()));
  }
  void onMsgSewSaveStitchSettings(MSBI::CMsgSewSaveStitchSettings&) override { note("save settings"); }
  void onMsgSewRewindToStart(MSBI::CMsgSewRewindToStart&) override { note("rewind"); }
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

// Answers the modal boxes the control asks, in order (0 when nothing is
// scripted), and keeps what each showed.
class CAnsweringBoxes final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  struct SShared {
    std::vector<std::int32_t> answers;
    std::vector<std::string> shown;
  };
  explicit CAnsweringBoxes(SShared& shared) : shared_(shared) {}
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox**) override {
    shared_.shown.push_back("kind " + std::to_string(type) + " '" + (text != nullptr ? text : "") + "'" +
                            (parameter.isNull() ? "" : " with " + std::to_string(parameter->getId())));
    if (shared_.answers.empty()) return 0;
    const std::int32_t answer = shared_.answers.front();
    shared_.answers.erase(shared_.answers.begin());
    return answer;
  }

 private:
  SShared& shared_;
};

// The combination preview as the control sees it: a position, a pattern
// count and an all-selected model; it keeps what it was asked.
class CPreviewDouble final : public UICSew::ICombinationPreview {
 public:
  CPreviewDouble() {
    allSelected_->addRef();
    allSelected_->setMin(0.0F);
    allSelected_->setMax(1.0F);
  }
  ~CPreviewDouble() override { allSelected_->release(); }
  void patterns(std::int32_t count) { max_ = static_cast<float>(count - 1); }
  void select(std::int32_t index) { value_ = static_cast<float>(index); }
  void selectAll(bool all) { allSelected_->setValue(all ? 1.0F : 0.0F); }
  void withoutAllSelectedModel() { hasAllSelected_ = false; }

  float getValue() override { return value_; }
  float getMax() override { return max_; }
  bool hasAllPatternsSelected() override { return hasAllSelected_ && allSelected_->getValue() > 0.0F; }
  void removePattern(std::int32_t index) override { calls.push_back("remove " + std::to_string(index)); }
  PARI::TParameterPtr createCombinationViewImage(std::int32_t width, std::int32_t height, bool turned,
                                                 bool keep) override {
    calls.push_back("image " + std::to_string(width) + "x" + std::to_string(height) + (turned ? " turned" : "") +
                    (keep ? " kept" : ""));
    return PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_THUMBNAIL, new PARI::CVariant(std::string("img"))));
  }
  std::vector<std::string> calls;

 private:
  float value_ = -1.0F;
  float max_ = -1.0F;
  bool hasAllSelected_ = true;
  UIF::CUIFDefaultValueModel* allSelected_ = new UIF::CUIFDefaultValueModel();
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
    // The flag is the process's: a test of another fixture may have left it set.
    UICSew::setScreenLayoutFlag(false);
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
    UICUtil::IUIWinMsgBox::setFactory(new CAnsweringBoxes(boxes_));
    control_ = new Control(winThread());
    // The number text follows the knobs from the thread that makes it.
    bool created = false;
    win_->run([&] { created = control_->create(); });
    ASSERT_TRUE(created);
    control_->setCombinationPreview(&preview_);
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
    UICUtil::IUIWinMsgBox::deleteFactory();
    senders_.reset();
    // The last safety-circuit state is the process's: a test that left it
    // active would grey out the next test's selection and buttons.
    USSI::detail::resetLastValues();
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
  CAnsweringBoxes::SShared boxes_;
  CPreviewDouble preview_;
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
