// Test support for the presser-foot recognition: the code input whose
// reading follows the two selection outputs, a store that hands out the
// detection's and the loader's configurations and the foot and family sets
// from texts, a "PFRSorel2" thread where the manager's objects live, and a
// tester thread that publishes the parameters the recognition follows and
// notes what it publishes and requests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "sensors/pfrsorel2/pf_recognition_mgr.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "sensors/pfrsorel2/presser_foot_id_detection.h"
#include "sensors/pfrsorel2/presser_foot_loader.h"
#include "sensors/phase_counter.h"
#include "support/persistence_double.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

// A selection output that keeps its value and notes it ("<name> <v>").
class CSelectOutput final : public TTestNumericPoint<IOPI::IDigitalOutput> {
 public:
  CSelectOutput(std::string name, CStringLog& log) : name_(std::move(name)), log_(log) {}
  // With refuse set, the value is still kept and noted; only the answer turns false. The code
  // input therefore follows a refused setting too.
  bool setValue(std::uint32_t v) override {
    value = v;
    log_.add(name_ + " " + std::to_string(v));
    return !refuse.load();
  }
  std::atomic<std::uint32_t> value{0};
  std::atomic<bool> refuse{false};

 private:
  std::string name_;
  CStringLog& log_;
};

// The code input: two bits per setting of the outputs (Cd, Led2), or one
// fixed reading.
class CCodeInput final : public TTestNumericPoint<IOPI::IDigitalInput> {
 public:
  CCodeInput(CSelectOutput& cd, CSelectOutput& led2) : cd_(cd), led2_(led2) {}
  bool getValue(std::int32_t& v) override {
    std::lock_guard lk(m_);
    // Cd counts 2 and Led2 counts 1, and a value other than 0 is on: Cd 1 with Led2 0 reads
    // bits[2].
    v = bits[(cd_.value.load() != 0 ? 2U : 0U) + (led2_.value.load() != 0 ? 1U : 0U)];
    ++reads;
    return true;
  }
  // Refuses the callback, so a new code is noticed only when getValue is called again.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  // The reading for (0,0), (0,1), (1,0), (1,1): a code's four digits.
  void setCode(std::int32_t code) {
    // The lock keeps a reading on another thread from meeting a half-changed code.
    std::lock_guard lk(m_);
    // Lowest two bits first, bits above the eighth dropped. Code 27 (binary 00 01 10 11) gives {3,
    // 2, 1, 0}, so with Cd 0 and Led2 1 the input reads 2.
    bits = {code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3};
  }
  std::array<std::int32_t, 4> bits{0, 0, 0, 0};
  std::atomic<int> reads{0};

 private:
  std::mutex m_;
  CSelectOutput& cd_;
  CSelectOutput& led2_;
};

// Stored objects by class name from texts; a class without one does not
// load. Loads are noted.
class CPfrStore final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // A parameter set under the class name wins over a text under the same name. The answer is false
  // both for a name with neither and for a text that is not read with eStateOk.
  bool loadObject(SERI::IComplexType& object) override {
    std::lock_guard lk(m_);
    loads.add(object.getClassName());
    if (const auto maker = sets.find(object.getClassName()); maker != sets.end()) {
      // The cast is unchecked: a name given to parameterSet must be loaded only into a
      // CParamSetPacker.
      auto& packer = static_cast<PARI::CParamSetPacker&>(object);
      for (const auto& [id, value] : maker->second) {
        // Each load gets a clone, so the variants kept in the store stay as the test gave them and
        // the set can be loaded again.
        packer.getParameterSet().addParameter(new PARI::CParameter(id, value->clone()));
      }
      return true;
    }
    const auto found = objects.find(object.getClassName());
    return found != objects.end() && readInForm(EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  // Keeps the class name alone and reports done before it returns, on the caller's thread. What
  // was stored does not come back: a later load still gives the text from set().
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    stored.add(object->getClassName());
    if (callback != nullptr) callback->onRequestDone(PLAI::eRequestDone);
  }
  void set(const std::string& className, std::string text) {
    std::lock_guard lk(m_);
    objects[className] = std::move(text);
  }
  // A parameter set made in code: its members' defaults.
  void parameterSet(const std::string& name, std::vector<std::pair<std::int32_t, std::shared_ptr<PARI::CVariant>>> members) {
    std::lock_guard lk(m_);
    sets[name] = std::move(members);
  }
  CStringLog loads;
  CStringLog stored;

 private:
  // Guards the two maps, which the test fills while the manager's thread may be loading.
  std::mutex m_;
  std::map<std::string, std::string> objects;
  std::map<std::string, std::vector<std::pair<std::int32_t, std::shared_ptr<PARI::CVariant>>>> sets;
};

// The texts of the stored objects.
struct SParam {
  std::int32_t id;
  std::string def;  // as the compact form writes it: "5 ", "3A", ...
};
// The ID gets its trailing blank here, but def is put in unchanged and must bring its own. A
// parameter {7, "5 "} becomes an element with "7 " as ID and "5 " as Def.
inline std::string setText(const std::string& name, const std::vector<SParam>& parameters) {
  std::string body;
  for (const SParam& p : parameters) {
    body += "<Element v=\"Parameter\">\r\n<ID>" + std::to_string(p.id) + " </ID>\r\n<Def>" + p.def +
            "</Def>\r\n</Element>\r\n";
  }
  return "<root>\r\n<" + name + " ID=\"1\">\r\n<Content>\r\n" + body + "</Content>\r\n</" + name + ">\r\n</root>\r\n";
}
// Each row is a pair of sensor reading and foot id, in that order. Rows are written as given,
// neither sorted nor checked for duplicates, so a test can also build odd tables.
inline std::string detectionText(std::int32_t timeoutMs, const std::vector<std::pair<std::int32_t, std::int32_t>>& rows) {
  std::string body;
  for (const auto& [sensor, id] : rows) {
    body += "<Element v=\"CSensor2Id\">\r\n<Sensor>" + std::to_string(sensor) + " </Sensor>\r\n<Id>" +
            std::to_string(id) + " </Id>\r\n</Element>\r\n";
  }
  return "<root>\r\n<PFRSorel2_CPresserFootIdDetection ID=\"1\">\r\n<TimeoutMs>" + std::to_string(timeoutMs) +
         " </TimeoutMs>\r\n<Sensor2Id>\r\n" + body + "</Sensor2Id>\r\n</PFRSorel2_CPresserFootIdDetection>\r\n</root>\r\n";
}

// The tester: publishes parameters and change requests, sends the drive
// state and the before-start vote; notes the recognition's publications
// ("param <id> <value>"), change requests ("request <id> <value>"),
// condition items ("item <n> <0/1>") and the vote's outcome.
class CPfrTester final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                         public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                         public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                         public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender,
                         public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                         public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
 public:
  // A missing parameter or value gives "-", and a type not handled here gives "?".
  static std::string text(const PARI::TParameterConstPtr& p) {
    const PARI::CVariant* v = p.isNull() ? nullptr : p->getValue(PARI::TEMP, true);
    if (v == nullptr || v->isNull()) return "-";
    if (v->isBool()) return v->getBool() ? "true" : "false";
    if (v->isLong()) return std::to_string(v->getLong());
    if (v->isString()) return v->getString();
    if (v->isStringVector()) {
      std::string out = "[";
      // The comma depends on the text so far being longer than the bracket: {"a", "b"} gives
      // "[a,b]", no names give "[]", and an empty first name leaves no trace, as {"", "b"} gives
      // "[b]".
      for (const std::string& s : v->getStringVector()) out += (out.size() > 1 ? "," : "") + s;
      return out + "]";
    }
    return "?";
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    published.add("param " + std::to_string(m.getParameter()->getId()) + " " + text(m.getParameter()));
  }
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    requests.add("request " + std::to_string(m.getParameter()->getId()) + " " + text(m.getParameter()));
  }
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    items.add("item " + std::to_string(m.getConditionItem()) + " " + (m.FulFilled ? "1" : "0"));
  }
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { votes.add("start ok"); }
  void onCMsgUMSImmediatelyBeforeStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed&) override {
    votes.add("start failed");
  }
  void publish(std::int32_t id, PARI::CVariant* value) {
    (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  }
  void request(std::int32_t id, PARI::CVariant* value) {
    (void)CMsgPARChangeParameterSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  }
  CStringLog published;
  CStringLog requests;
  CStringLog items;
  CStringLog votes;
};

// SetUp builds the manager but runs none of its phases, so a test can first fill the store and set
// the code, then call startManager. The manager's calls go through pfr_ and the tester's through
// tester_, each on its own thread.
class PfrRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Item states, and below the last parameter values, are kept outside the fixture; without
    // forgetting them a test could start from what an earlier one left.
    CCVI::detail::forgetItemStates();
    lines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    PARI::detail::forgetLastParameterValues();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    // A point manager already in place is deleted first, so that the names below are registered in
    // a fresh one.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
    points.registerIOPoint("diLmsAbSignal", &signal);
    points.registerIOPoint("doLmsCdSignalSelect", &cd);
    points.registerIOPoint("doLmsLed2Select", &led2);
    manager_ = std::make_unique<PFRSorel2::CPFRecognitionMGR>();
    manager_->registerWithThreadManager();
    pfr_ = std::make_unique<CRunner>(manager_->getThread());
    tester_ = &thread("TESTER", 14);
    tester_->run([this] {
      // Made on its own thread, and destroyed there in TearDown.
      tester = std::make_unique<CPfrTester>();
      for (const std::int32_t id : {PARI::VYX_PRESSER_FOOT_OPTIC_RECOGNIZED, PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES,
                                    PARI::VYX_PRESSER_FOOT_RECOGNIZED, PARI::SEW_MAX_SPEED,
                                    PARI::VYX_PRESSER_FOOT_SPEED_MAX, PARI::VYX_PRESSER_FOOT_NAME}) {
        // The base is named because the tester has two receivers of parameter messages, each with
        // its own filter.
        tester->CMsgPARParameterChangedReceiver::setParamFilter(id, true);
      }
      tester->CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, true);
      tester->CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, true);
    });
  }
  void TearDown() override {
    // The order matters: the manager terminates and the tester goes on their own threads, then the
    // drain lets queued work finish while the manager still exists. The runner goes before the
    // manager whose thread it uses, and the points and the store go after their user.
    pfr_->run([this] { manager_->doTerminate(); });
    tester_->run([this] { tester.reset(); });
    oxf::VirtualClock::drain();
    pfr_.reset();
    manager_.reset();
    IOPI::deleteIOPointMGR();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    PARI::detail::forgetLastParameterValues();
    PFRSorel2::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)); }
  // Every phase up to the start; answers whether the synchronous ones
  // passed.
  bool startManager(bool started = true) {
    bool passed = false;
    pfr_->run([&] {
      manager_->doCreateSubSystem();
      const bool read = manager_->doReadConfiguration();
      // Resolving runs even after a failed read, because both results are taken before they are
      // combined; a failure of either skips initialising and starting.
      const bool resolved = manager_->doResolveRelations();
      passed = read && resolved;
      if (!passed) return;
      manager_->doInitialize(token());
      if (started) manager_->doStart();
    });
    return passed;
  }
  void onPfr(std::function<void()> job) { pfr_->run(std::move(job)); }
  void onTester(std::function<void(CPfrTester&)> job) {
    // The job is captured by reference, which relies on run returning only after the job is done.
    tester_->run([&] { job(*tester); });
  }
  void publish(std::int32_t id, PARI::CVariant* value) {
    onTester([&](CPfrTester& t) { t.publish(id, value); });
  }
  void request(std::int32_t id, PARI::CVariant* value) {
    onTester([&](CPfrTester& t) { t.request(id, value); });
  }
  PFRSorel2::CPFRecognitionMGR& manager() { return *manager_; }
  // Dereferences the manager's pointer, so call it, like loader(), only after startManager has
  // created the subsystem.
  PFRSorel2::CPresserFootIdDetection& detection() { return *manager_->getDetection(); }
  PFRSorel2::CPresserFootLoader& loader() { return *manager_->getLoader(); }
  bool traced(const std::string& text) { return lines_->has(text); }
  int tracedCount(const std::string& text) { return countLinesEnding(*lines_, text); }

  CPhaseCounter phase;

  // The declaration order counts: the outputs take the log by reference and the input takes both
  // outputs, so each must be built before its user and destroyed after it.
  CPfrStore store;
  CStringLog outputs;
  CSelectOutput cd{"Cd", outputs};
  CSelectOutput led2{"Led2", outputs};
  CCodeInput signal{cd, led2};
  std::unique_ptr<CPfrTester> tester;

 private:
  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<PFRSorel2::CPFRecognitionMGR> manager_;
  std::unique_ptr<CRunner> pfr_;
  // Not owned: it points to the runner that thread() handed out by reference.
  CRunner* tester_ = nullptr;
};

}  // namespace vyxtest
