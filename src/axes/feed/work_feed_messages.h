// The messages that every stepper axis family shares (fabric feed X and Y,
// upper feed Y, needle position X), written once; each axis package names
// them (`CMsgFFYSetWorkFeedMm` ...) and gives the nested sender and receiver
// their names:
// - requests: the feed of a stitch in mm, the largest range the axis may
//   travel for the current stitch program, a move to a step position, the
//   motor current on (0) or off (any other value), a calibration; "Behavior"
//   0 waits for the axis's upper-shaft window behind the running command,
//   any other value drops what waits and starts at once;
// - the feed axis's published state.
//
// Kept messages: see core/msgi/msg_family.h.
//
// Positions that may be unknown are `std::optional` members, streamed as the
// system's nullable value (an embedded "NullableValue": "IsNull", then
// "Value" unless null).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/helpers/helpers.h"
#include "core/msgi/msg_family.h"
#include "parameters/pari/nullable_value.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace AXES {

// The shared pieces of a message family (core/msgi/msg_family.h) under the
// names the axis families use.
using MSGI::describeSimple;
using MSGI::TMessageClasses;
template <class T, MMU::CPoolName Name>
using TAxisMessage = MSGI::TFamilyMessage<T, Name>;
template <class T, MMU::CPoolName Name>
using TKeptOnDelivery = MSGI::TKeptOnDelivery<T, Name>;

// Streams an optional member as a nullable value, both directions.
template <class V>
void describeNullable(SERI::ISerContext& context, const char* name, std::optional<V>& member) {
  PARI::CNullableValue<V> nullable = member ? PARI::CNullableValue<V>(*member) : PARI::CNullableValue<V>();
  SERI::CComplexAttribute attribute(name, &nullable);
  context.addComplex(attribute);
  member = nullable.isNull() ? std::nullopt : std::optional<V>(nullable.getValue());
}

// "Strategy": the name of a ramp strategy of the axis's configuration.
template <class T, MMU::CPoolName Name>
class TStrategy : public TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(const std::string& strategy) {
      T* message = new T();
      message->Strategy = strategy;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& context) override { describeSimple(context, "Strategy", Strategy); }
  const std::string& getStrategy() const noexcept { return Strategy; }

  std::string Strategy;
};

// The newest feed set-point of one sender and the message that waits to
// carry it to the axis (by the ticket it was sent with). A feed is where the axis is to stand for the coming
// stitch: only the newest one counts, so while one message waits, a newer
// set-point replaces the value it carries instead of taking a message of
// its own. A sender that feeds the axis faster than the axis's thread takes
// its requests so keeps one message in the pool, never a queue of them.
//
// Threads: the sender offers on its thread, the receivers take on theirs;
// one lock guards both. The message that waits is cleared when a receiver
// takes it and, should none ever get it (a receiver gone before it came
// round to it), when it is given back, so that the next set-point always
// goes.
class CPendingFeed final {
 public:
  // The ticket of the message the feed needs (it waits from now), or 0 when
  // the feed replaces the value of the message waiting.
  std::uint64_t offer(float feedMm) {
    const std::lock_guard<std::mutex> lock(mutex_);
    feedMm_ = feedMm;
    if (waiting_ != 0) return 0;
    waiting_ = ++issued_;
    return waiting_;
  }
  // The newest feed, for the message of the ticket that a receiver takes;
  // it waits no longer.
  float take(std::uint64_t ticket) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_ == ticket) waiting_ = 0;
    return feedMm_;
  }
  // The message of the ticket is gone (taken or not): it waits no longer.
  void release(std::uint64_t ticket) noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_ == ticket) waiting_ = 0;
  }

 private:
  std::mutex mutex_;
  float feedMm_ = 0.0F;
  std::uint64_t waiting_ = 0;
  std::uint64_t issued_ = 0;
};

// "FeedMm": the feed of the stitch in mm. `Sender::send` sends every feed;
// `Sender::sendNewest` coalesces a sender's feeds (see `CPendingFeed`): its
// message carries, to each receiver, the newest feed offered when that
// receiver takes it (`getFeedMm`; "FeedMm" stays the value it was sent
// with, for traces and streams).
template <class T, MMU::CPoolName Name>
class TSetWorkFeedMm : public TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(float feedMm) {
      T* message = new T();
      message->FeedMm = feedMm;
      return IMsgSender::send(message);
    }
    // The feed as this sender's newest set-point: a message only while none
    // of the sender's waits, else the waiting one carries this feed.
    void sendNewest(float feedMm) {
      const std::uint64_t ticket = pending_->offer(feedMm);
      if (ticket == 0) return;
      T* message = new T();
      message->FeedMm = feedMm;
      message->pending_ = pending_;
      message->ticket_ = ticket;
      (void)IMsgSender::send(message);
    }
    using IMsgSender::send;

   private:
    // Shared with the message that waits, which may outlive the sender.
    std::shared_ptr<CPendingFeed> pending_ = std::make_shared<CPendingFeed>();
  };

  TSetWorkFeedMm() = default;
  TSetWorkFeedMm(const TSetWorkFeedMm&) = delete;
  TSetWorkFeedMm& operator=(const TSetWorkFeedMm&) = delete;
  ~TSetWorkFeedMm() override {
    if (pending_ != nullptr) pending_->release(ticket_);
  }

  // A coalesced message takes the sender's newest feed for each receiver.
  void dispatchTo(MSGI::IMsgReceiver& receiver) override {
    if (pending_ != nullptr) takenFeedMm_.store(pending_->take(ticket_));
    TAxisMessage<T, Name>::dispatchTo(receiver);
  }
  void describe(SERI::ISerContext& context) override { describeSimple(context, "FeedMm", FeedMm); }
  float getFeedMm() const noexcept { return pending_ != nullptr ? takenFeedMm_.load() : FeedMm; }

  float FeedMm = 0.0F;

 private:
  std::shared_ptr<CPendingFeed> pending_;
  std::uint64_t ticket_ = 0;
  std::atomic<float> takenFeedMm_{0.0F};
};

// "MaxTraversingRangeMmLowerBound", "MaxTraversingRangeMmUpperBound",
// "MaxStroke" (mm).
template <class T, MMU::CPoolName Name>
class TSetMaxTraversingRangeMm : public TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(float lower, float upper, float maxStroke) {
      T* message = new T();
      message->MaxTraversingRangeMmLowerBound = lower;
      message->MaxTraversingRangeMmUpperBound = upper;
      message->MaxStroke = maxStroke;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& context) override {
    describeSimple(context, "MaxTraversingRangeMmLowerBound", MaxTraversingRangeMmLowerBound);
    describeSimple(context, "MaxTraversingRangeMmUpperBound", MaxTraversingRangeMmUpperBound);
    describeSimple(context, "MaxStroke", MaxStroke);
  }
  void getBounds(float& lower, float& upper) const noexcept {
    lower = MaxTraversingRangeMmLowerBound;
    upper = MaxTraversingRangeMmUpperBound;
  }
  float getMaxStroke() const noexcept { return MaxStroke; }

  float MaxTraversingRangeMmLowerBound = 0.0F;
  float MaxTraversingRangeMmUpperBound = 0.0F;
  float MaxStroke = 0.0F;
};

// "PositionSteps", "Behavior": a move to an absolute step position.
template <class T, MMU::CPoolName Name>
class TMoveToPositionSteps : public TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(std::int32_t positionSteps, std::int32_t behavior) {
      T* message = new T();
      message->PositionSteps = positionSteps;
      message->Behavior = behavior;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& context) override {
    describeSimple(context, "PositionSteps", PositionSteps);
    describeSimple(context, "Behavior", Behavior);
  }
  std::int32_t getPositionSteps() const noexcept { return PositionSteps; }
  std::int32_t getBehavior() const noexcept { return Behavior; }

  std::int32_t PositionSteps = 0;
  std::int32_t Behavior = 0;
};

// One long attribute; `Attribute` names it ("CurrentSetting", "Behavior").
template <class T, MMU::CPoolName Name, MMU::CPoolName Attribute>
class TLongRequest : public TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(std::int32_t value) {
      T* message = new T();
      message->Value = value;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& context) override { describeSimple(context, Attribute.chars, Value); }

  std::int32_t Value = 0;
};

// "CurrentSetting": 0 current on, any other value off.
template <class T, MMU::CPoolName Name>
class TSetCurrent : public TLongRequest<T, Name, "CurrentSetting"> {
 public:
  std::int32_t getCurrentSetting() const noexcept { return this->Value; }
};

// "Behavior": calibrate inside the window (0) or at once.
template <class T, MMU::CPoolName Name>
class TCalibrate : public TLongRequest<T, Name, "Behavior"> {
 public:
  std::int32_t getBehavior() const noexcept { return this->Value; }
};

// The feed axis's state: where it stands in steps (null: unknown), its
// limits, the mapping between steps and mm (WorkFeedMappingStepOrg steps are
// WorkFeedMappingMmOrg mm); kept as the last one delivered.
template <class T, MMU::CPoolName Name>
class TWorkFeedStateChanged : public TKeptOnDelivery<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(std::optional<std::int32_t> steps, std::int32_t minSteps, std::int32_t maxSteps, float minMm,
                       float maxMm, std::int32_t stepOrg, float mmOrg) {
      T* message = new T();
      message->WorkFeedSteps = steps;
      message->setMapping(minSteps, maxSteps, minMm, maxMm, stepOrg, mmOrg);
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void setMapping(std::int32_t minSteps, std::int32_t maxSteps, float minMm, float maxMm, std::int32_t stepOrg,
                  float mmOrg) noexcept {
    WorkFeedMinSteps = minSteps;
    WorkFeedMaxSteps = maxSteps;
    WorkFeedMinMm = minMm;
    WorkFeedMaxMm = maxMm;
    WorkFeedMappingStepOrg = stepOrg;
    WorkFeedMappingMmOrg = mmOrg;
  }
  // The steps in mm over the last state's mapping; null without a state or
  // with an empty step range.
  static std::optional<float> stepsToMm(std::int32_t steps) {
    const MSGI::TMessageRef<T> last = T::getLastMessage();
    if (last.isNull()) return std::nullopt;
    return helpers::stepsToMm(steps, last->WorkFeedMappingStepOrg, last->WorkFeedMappingMmOrg,
                              last->WorkFeedMinSteps, last->WorkFeedMaxSteps, last->WorkFeedMinMm,
                              last->WorkFeedMaxMm);
  }
  // The mm in steps over the last state's mapping (rounded half away from
  // zero, not clamped); null without a state or with an empty mm range.
  static std::optional<std::int32_t> mmToSteps(float mm) {
    const MSGI::TMessageRef<T> last = T::getLastMessage();
    if (last.isNull()) return std::nullopt;
    return helpers::mmToSteps(mm, last->WorkFeedMappingStepOrg, last->WorkFeedMappingMmOrg, last->WorkFeedMinSteps,
                              last->WorkFeedMaxSteps, last->WorkFeedMinMm, last->WorkFeedMaxMm);
  }
  void describe(SERI::ISerContext& context) override {
    describeNullable(context, "WorkFeedSteps", WorkFeedSteps);
    static_cast<T&>(*this).describePosition(context);
    describeSimple(context, "WorkFeedMinSteps", WorkFeedMinSteps);
    describeSimple(context, "WorkFeedMaxSteps", WorkFeedMaxSteps);
    describeSimple(context, "WorkFeedMinMm", WorkFeedMinMm);
    describeSimple(context, "WorkFeedMaxMm", WorkFeedMaxMm);
    describeSimple(context, "WorkFeedMappingStepOrg", WorkFeedMappingStepOrg);
    describeSimple(context, "WorkFeedMappingMmOrg", WorkFeedMappingMmOrg);
  }
  // A position in mm after the steps, where the axis has one.
  void describePosition(SERI::ISerContext& /*context*/) {}

  std::optional<std::int32_t> getWorkFeedSteps() const { return WorkFeedSteps; }
  std::int32_t getWorkFeedMinSteps() const noexcept { return WorkFeedMinSteps; }
  std::int32_t getWorkFeedMaxSteps() const noexcept { return WorkFeedMaxSteps; }
  float getWorkFeedMinMm() const noexcept { return WorkFeedMinMm; }
  float getWorkFeedMaxMm() const noexcept { return WorkFeedMaxMm; }
  std::int32_t getWorkFeedMappingStepOrg() const noexcept { return WorkFeedMappingStepOrg; }
  float getWorkFeedMappingMmOrg() const noexcept { return WorkFeedMappingMmOrg; }

  std::optional<std::int32_t> WorkFeedSteps;
  std::int32_t WorkFeedMinSteps = 0;
  std::int32_t WorkFeedMaxSteps = 0;
  float WorkFeedMinMm = 0.0F;
  float WorkFeedMaxMm = 0.0F;
  std::int32_t WorkFeedMappingStepOrg = 0;
  float WorkFeedMappingMmOrg = 0.0F;
};

// The state of a Y feed, which also knows where it stands in mm.
template <class T, MMU::CPoolName Name>
class TWorkFeedMmStateChanged : public TWorkFeedStateChanged<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(std::optional<std::int32_t> steps, std::optional<double> mm, std::int32_t minSteps,
                       std::int32_t maxSteps, float minMm, float maxMm, std::int32_t stepOrg, float mmOrg) {
      T* message = new T();
      message->WorkFeedSteps = steps;
      message->WorkFeedMm = mm;
      message->setMapping(minSteps, maxSteps, minMm, maxMm, stepOrg, mmOrg);
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describePosition(SERI::ISerContext& context) { describeNullable(context, "WorkFeedMm", WorkFeedMm); }

  // The last state's "WorkFeedMm"; null without a state.
  static std::optional<double> getLastWorkFeedMm() {
    const MSGI::TMessageRef<T> last = T::getLastMessage();
    if (last.isNull()) return std::nullopt;
    return last->WorkFeedMm;
  }
  std::optional<double> getWorkFeedMm() const { return WorkFeedMm; }

  std::optional<double> WorkFeedMm;
};

}  // namespace AXES
