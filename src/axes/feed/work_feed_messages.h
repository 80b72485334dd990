// The three messages that every feed axis (fabric feed X and Y, upper feed
// Y) shares, written once: the feed of a stitch, the largest range the axis
// may travel for the current stitch program, and the axis's published state.
// Each feed package names them (`CMsgFFYSetWorkFeedMm` ...) and gives the
// nested sender and receiver their names.
//
// The state message is kept as the last one delivered on its channel
// (`getLastMessage`, any thread). Its fields "WorkFeedSteps" and
// "WorkFeedMm" are null while the axis does not know where it stands; null
// fields are not streamed.
#pragma once

#include <cstdint>
#include <optional>

#include "core/msgi/last_message.h"
#include "core/msgi/msg_class.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace AXES {

// What the three have in common: the nested receiver and the dispatch to it.
template <class T, MMU::CPoolName Name>
class TFeedMessage : public MSGI::TMessage<T, Name> {
 public:
  class Receiver : public MSGI::IMsgReceiver {
   public:
    Receiver() : IMsgReceiver(&T::channel()) {}
    virtual void onMessage(T& message) = 0;
  };

  void dispatchTo(MSGI::IMsgReceiver& receiver) override {
    static_cast<Receiver&>(receiver).onMessage(static_cast<T&>(*this));
  }
};

// "FeedMm": the feed of the stitch in mm.
template <class T, MMU::CPoolName Name>
class TSetWorkFeedMm : public TFeedMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send(float feedMm) {
      T* message = new T();
      message->FeedMm = feedMm;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<float> feed("FeedMm", &FeedMm);
    context.addSimple(feed);
  }

  float FeedMm = 0.0F;
};

// "MaxTraversingRangeMmLowerBound", "MaxTraversingRangeMmUpperBound",
// "MaxStroke" (mm).
template <class T, MMU::CPoolName Name>
class TSetMaxTraversingRangeMm : public TFeedMessage<T, Name> {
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
    SERI::CSimpleAttribute<float> lower("MaxTraversingRangeMmLowerBound", &MaxTraversingRangeMmLowerBound);
    context.addSimple(lower);
    SERI::CSimpleAttribute<float> upper("MaxTraversingRangeMmUpperBound", &MaxTraversingRangeMmUpperBound);
    context.addSimple(upper);
    SERI::CSimpleAttribute<float> stroke("MaxStroke", &MaxStroke);
    context.addSimple(stroke);
  }

  float MaxTraversingRangeMmLowerBound = 0.0F;
  float MaxTraversingRangeMmUpperBound = 0.0F;
  float MaxStroke = 0.0F;
};

// The feed axis's state: where it stands in steps (null: unknown), its
// limits, the mapping between steps and mm (WorkFeedMappingStepOrg steps are
// WorkFeedMappingMmOrg mm).
template <class T, MMU::CPoolName Name>
class TWorkFeedStateChanged : public TFeedMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    using IMsgSender::send;
  };
  // Every field but the two positions.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> minSteps("WorkFeedMinSteps", &WorkFeedMinSteps);
    context.addSimple(minSteps);
    SERI::CSimpleAttribute<std::int32_t> maxSteps("WorkFeedMaxSteps", &WorkFeedMaxSteps);
    context.addSimple(maxSteps);
    SERI::CSimpleAttribute<float> minMm("WorkFeedMinMm", &WorkFeedMinMm);
    context.addSimple(minMm);
    SERI::CSimpleAttribute<float> maxMm("WorkFeedMaxMm", &WorkFeedMaxMm);
    context.addSimple(maxMm);
    SERI::CSimpleAttribute<std::int32_t> stepOrg("WorkFeedMappingStepOrg", &WorkFeedMappingStepOrg);
    context.addSimple(stepOrg);
    SERI::CSimpleAttribute<float> mmOrg("WorkFeedMappingMmOrg", &WorkFeedMappingMmOrg);
    context.addSimple(mmOrg);
  }
  // Becomes the last message of the channel, then is delivered as usual.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override {
    MSGI::TLastMessage<T>::remember(static_cast<T&>(*this));
    return MSGI::IMessage::deliverTo(receivers, receiver);
  }

  static MSGI::TMessageRef<T> getLastMessage() { return MSGI::TLastMessage<T>::get(); }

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
  // The last state's "WorkFeedMm"; null without a state.
  static std::optional<double> getLastWorkFeedMm() {
    const MSGI::TMessageRef<T> last = T::getLastMessage();
    if (last.isNull()) return std::nullopt;
    return last->WorkFeedMm;
  }

  std::optional<double> WorkFeedMm;
};

}  // namespace AXES
