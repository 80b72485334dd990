// Test support for the module script commands: request objects and a
// command creator that follow the test's script and note what they were
// asked, the module side that replies and hears the error codes, and a
// script runtime with the creator registered and the commands' lines traced.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"
#include "support/hoop_double.h"

namespace vyxtest::emmcmd {

using namespace EMMCmd;

// What the request objects are told to answer, and what they were asked.
struct SScript {
  // The immediate answer of the move methods in all three movers. Answers to later replies come
  // from replyResults instead.
  EMoveResult moveResult = ePending;
  // The start-position question's answers beside the current hoop's.
  bool inMultiPositionArea = false;
  // Returned as it stands, whatever point and stitch index are asked about.
  std::int32_t startHoopPosition = 1;
  // Used up from the front, one entry per reply, by whichever request object receives it.
  std::deque<EMoveResult> replyResults;
  // One log for all the request objects, so the order of calls across different objects can be
  // checked as well.
  vyxtest::CStringLog calls;
  // The common onResponse of the request objects. The reply is logged even when no result is left,
  // and then counts as failed: with a single ePending queued, the first reply gives ePending and
  // the second eFailed.
  EMoveResult next(const std::string& reply) {
    calls.add("reply " + reply);
    if (replyResults.empty()) return eFailed;
    // Copied before the pop, which ends the queue's own element.
    const EMoveResult r = replyResults.front();
    replyResults.pop_front();
    return r;
  }
};

// Keeps a reference to the script, as the other scripted fakes do, so the script has to outlive
// it. The first word of a log line tells which method was called.
class CFakePositionMove final : public IMoveModuleToReferencePosition {
 public:
  explicit CFakePositionMove(SScript& s) : s_(s) {}
  EMoveResult onResponse(const std::string& reply) override { return s_.next(reply); }
  EMoveResult moveToReferencePosition(std::int32_t x, std::int32_t y, bool hoopMove) override {
    // Logs for example "ref 10,-5 hoop"; without the hoop move the last word is missing.
    s_.calls.add("ref " + std::to_string(x) + "," + std::to_string(y) + (hoopMove ? " hoop" : ""));
    return s_.moveResult;
  }
  EMoveResult moveToReferencePositionExt(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t ramp,
                                         std::int32_t b) override {
    // The numbers keep the order of the parameters, so 10, 20, 3, 4, 5 become "ext 10,20 3 4 5".
    s_.calls.add("ext " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(a) + " " +
                 std::to_string(ramp) + " " + std::to_string(b));
    return s_.moveResult;
  }
  EMoveResult moveToHoopPosition(std::int32_t x, std::int32_t y) override {
    s_.calls.add("hoop " + std::to_string(x) + "," + std::to_string(y));
    return s_.moveResult;
  }

 private:
  SScript& s_;
};

class CFakeOffsetMove final : public IMoveModuleOffset {
 public:
  explicit CFakeOffsetMove(SScript& s) : s_(s) {}
  EMoveResult onResponse(const std::string& reply) override { return s_.next(reply); }
  EMoveResult moveOffset(std::int32_t dx, std::int32_t dy) override {
    s_.calls.add("offset " + std::to_string(dx) + "," + std::to_string(dy));
    return s_.moveResult;
  }

 private:
  SScript& s_;
};

class CFakeDriveRunningMove final : public IMoveModuleDriveRunning {
 public:
  explicit CFakeDriveRunningMove(SScript& s) : s_(s) {}
  EMoveResult onResponse(const std::string& reply) override { return s_.next(reply); }
  EMoveResult moveDriveRunningExt(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t ramp,
                                  std::int32_t b) override {
    // The prefix "run ext" keeps this line apart from the "ext" of the reference-position mover in
    // the shared log.
    s_.calls.add("run ext " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(a) + " " +
                 std::to_string(ramp) + " " + std::to_string(b));
    return s_.moveResult;
  }
  EMoveResult moveDriveRunning(std::int32_t x, std::int32_t y) override {
    s_.calls.add("run " + std::to_string(x) + "," + std::to_string(y));
    return s_.moveResult;
  }

 private:
  SScript& s_;
};

class CFakeHoopTypeRequest final : public IGetEbyHoopType {
 public:
  explicit CFakeHoopTypeRequest(SScript& s) : s_(s) {}
  EMoveResult onResponse(const std::string& reply) override { return s_.next(reply); }
  // Returns nothing, so a result can come only through onResponse, from the script's queue.
  void requestHoopType() override { s_.calls.add("hoop type"); }

 private:
  SScript& s_;
};

// Answers at once and takes no replies, so replyResults plays no part here.
class CFakeStartPosition final : public IEbyStartPositionIsInHoopArea {
 public:
  explicit CFakeStartPosition(SScript& s) : s_(s) {}
  std::int32_t getStartHoopPosition(std::int32_t x, std::int32_t y, std::uint32_t stitchIndex) override {
    s_.calls.add("start " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(stitchIndex));
    return s_.startHoopPosition;
  }
  // Leaves no line in the log, unlike getStartHoopPosition; a test that compares the calls does
  // not see this question.
  bool isInMultiPositionHoopArea(std::int32_t /*x*/, std::int32_t /*y*/) override { return s_.inMultiPositionArea; }

 private:
  SScript& s_;
};

// Moves with the item's release point half a unit later.
class CLaterRelease final : public IModuleMoveParameters {
 public:
  // The shift makes the source of a value visible: an item with release 2.0 gives 2.5 through this
  // object and 2.0 when read directly.
  double getEfRelease(const EBYI::IDriveSpeedItem& item) override { return item.getEfRelease() + 0.5; }
};

// A hoop object of a type that holds the points of a square around the
// origin of the half-width.
class CSquareHoop final : public vyxtest::CHoopDouble {
 public:
  std::int32_t getHoopType() override { return type; }
  // The border belongs to the hoop: with half-width 100 the point (100, -100) is inside and (101,
  // 0) is not.
  bool isPositionInHoop(std::int32_t x, std::int32_t y) override {
    return x >= -halfWidth && x <= halfWidth && y >= -halfWidth && y <= halfWidth;
  }
  bool isHoopAttached() override { return true; }
  std::int32_t getMultiPositionHoopPosition(std::int32_t, std::int32_t) override { return 1; }
  // Writes the field that getHoopType reads, so a type set by the code under test can be seen in
  // either place.
  void setHoopType(std::int32_t code) override { type = code; }

  std::int32_t type = 13;
  std::int32_t halfWidth = 100;
};

// Hands out request objects that follow the test's script; notes how many
// it made.
class CFakeCreator final : public IModuleCmdCreator {
 public:
  explicit CFakeCreator(SScript& s) : s_(s) {}
  // The caller owns the object it gets, but all scripted objects share one script, so a test can
  // steer them without holding them.
  std::unique_ptr<IGetEbyHoopType> createGetEbyHoopType() override {
    ++made;
    return std::make_unique<CFakeHoopTypeRequest>(s_);
  }
  std::unique_ptr<IEbyStartPositionIsInHoopArea> createEbyStartPositionIsInHoopArea() override {
    ++made;
    return std::make_unique<CFakeStartPosition>(s_);
  }
  std::unique_ptr<IMoveModuleDriveRunning> createMoveModuleDriveRunning() override {
    ++made;
    return std::make_unique<CFakeDriveRunningMove>(s_);
  }
  std::unique_ptr<IMoveModuleOffset> createMoveModuleOffset() override {
    ++made;
    return std::make_unique<CFakeOffsetMove>(s_);
  }
  std::unique_ptr<IModuleMoveParameters> createModuleMoveParameters() override {
    ++made;
    // Needs no script, as it neither logs nor follows scripted results.
    return std::make_unique<CLaterRelease>();
  }
  std::unique_ptr<IMoveModuleToReferencePosition> createMoveModuleToReferencePosition() override {
    ++made;
    return std::make_unique<CFakePositionMove>(s_);
  }
  // Counts the objects of all kinds together; which kind was made shows only in the calls logged
  // later.
  int made = 0;

 private:
  SScript& s_;
};

// The module side: replies and the error codes the commands tell.
class CModule final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                      public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeReceiver {
 public:
  // Arrives on the thread the module was made on, and logs for example "error 5".
  void onMessage(EBYI::CMsgEBYErrorCode& m) override { errors.add("error " + std::to_string(m.getErrorCode())); }
  vyxtest::CStringLog errors;
};

// Sets up a script runtime with a second thread that plays the module. A test fills the script,
// starts a command with begin, feeds it replies or parameters from the module's thread, and reads
// the outcome from ended, script.calls and module->errors.
class ModuleCmdRuns : public vyxtest::ScriptRuns {
 protected:
  using ScriptRuns::start;
  using ScriptRuntime::start;
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    module_ = &thread("MODULE", 10);
    // Made on its own thread because it receives messages as well as sending them; TearDown resets
    // it there too.
    module_->run([this] { module = std::make_unique<CModule>(); });
    // The bare new has its counterpart in destroyInstance in TearDown. The creator refers to the
    // fixture's script, which lives until after TearDown.
    IModuleCmdCreator::setInstance(new CFakeCreator(script));
    CMDI::getTraceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    // Comes first, so that work still due on the virtual clock finds the module and the creator in
    // place.
    oxf::VirtualClock::drain();
    CMDI::getTraceSource().resetLevel();
    module_->run([this] { module.reset(); });
    IModuleCmdCreator::destroyInstance();
    ScriptRuns::TearDown();
  }
  // The cast holds only while the instance is the one SetUp installed; a test that sets another
  // creator must not call this.
  CFakeCreator& creator() { return *static_cast<CFakeCreator*>(IModuleCmdCreator::getInstance()); }
  void begin(CMDI::ICmd& command) {
    // Marks before the start, so that a command that ends within start is still covered by
    // ended().
    recorder().mark();
    start(command);
  }
  std::string ended() { return recorder().sinceMark(); }
  void reply(const std::string& bytes) {
    // The base is named because the module inherits send from two senders, and a bare call would
    // be ambiguous.
    module_->run([&] { (void)module->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(bytes); });
  }
  // A published value of the id (none: a publication without a value).
  void publish(std::int32_t id, const PARI::CVariant* value) {
    // Sends a real parameter message, unlike the free publish functions, which write to the store
    // of last values. The parameter gets its own copy of the variant, so the caller keeps the one
    // passed in.
    module_->run([&] {
      (void)module->PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
          PARI::TParameterConstPtr(new PARI::CParameter(id, value == nullptr ? nullptr : new PARI::CVariant(*value))));
    });
  }
  // Runs the work on the module's thread.
  void onModule(const std::function<void()>& work) { module_->run(work); }

 public:
  using ScriptRuntime::setVariable;
  using ScriptRuntime::variable;
  template <class T>
  T& make() {
    return makeOnSession<T>();
  }

  SScript script;
  // Exists between SetUp and TearDown; work on it belongs on the module's thread, through
  // onModule.
  std::unique_ptr<CModule> module;

 private:
  vyxtest::CRunner* module_ = nullptr;
};

}  // namespace vyxtest::emmcmd
