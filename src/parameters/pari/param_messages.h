// The parameter messages: how the rest of the system reaches the parameters
// that one subsystem owns, without a central store.
//
// - `CMsgPARChangeParameter` asks for a change of one parameter. It reaches
//   only the receivers registered for its id (the owner, and observers); the
//   owner applies it within its limits and answers with a notification.
//   A step request (a knob's turn) also names the value the sender worked
//   the new one out from: the sender saw the value the owner last
//   published, and the owner may hold another by the time the request
//   arrives (the pattern it belongs to was changed meanwhile). The holder
//   of the parameter takes the request through `resolveFor`, which applies
//   the step to the value it holds.
// - `CMsgPARParameterChanged` announces the value now in effect. It reaches
//   only the receivers registered for its id, and on its way it becomes the
//   last published value of the id, which any thread reads with
//   `getLastParameterChanged`.
// - `CMsgPARSaveParameterSettings`, `CMsgPARClearParameterLayer` and
//   `CMsgPARResetParameterToFactory` order every owner to save, to clear a
//   layer, or to reset to factory values; they go to all receivers of their
//   channel.
//
// Per-id tables. The change and notification channels keep, besides their
// own receiver lists, a receiver list per parameter id 0 … 640; a receiver
// enters the list of an id with `setParamFilter`. Delivery of these two
// messages uses only the id's list, found by direct index, so a message is
// offered only to the receivers of its id. A message that carries no
// parameter, or an id outside 0 … 640, is refused with a trace line and never
// used as an index.
//
// Locks. Each table is guarded by its channel's lock: delivery runs inside
// the channel's send, which holds it, and the filter operations and counts
// take it. The cache of last values has a mutex of its own; a notification
// takes it while it holds its channel's lock (channel lock, then cache
// mutex), and `getLastParameterChanged` takes only the mutex and answers a
// counted reference the caller may keep.
//
// Start-up. Messages sent before message delivery has started are held like
// every channel message and delivered in order when it starts; a change
// request's send result then only says whether its channel has receivers at
// all, and a notification reaches the cache only when it is delivered.
//
// Every message that carries a parameter holds a copy of its own (the sender
// may change or drop its parameter at once); the copy shares the values.
#pragma once

#include <cstdint>
#include <optional>

#include "core/msgi/msg_class.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"

namespace PARI {

// Ids 0 … 640 have receiver lists and a last value.
inline constexpr std::int32_t kParameterTableSize = 641;

class CMsgPARChangeParameter final
    : public MSGI::TMessage<CMsgPARChangeParameter, "CMsgPARChangeParameter"> {
  struct CAdopt {};

 public:
  // No parameter until one is read.
  CMsgPARChangeParameter() = default;
  // A copy of the parameter; none is an assertion failure.
  explicit CMsgPARChangeParameter(const TParameterConstPtr& parameter);

  // "Parameter": the parameter through its streamer. The base of a step
  // stays inside the process: a request read from a stream is a plain one.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Only to the receivers of the parameter's id.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  // "<seq> >>> <sender>: <key>=<effective value or NULL>", kind Processing.
  void traceSent(TCSI::CTraceSource& source) override;

  TParameterConstPtr getParameter() const { return parameter_; }
  // The value a step request was worked out from; null for a plain request.
  const CVariant* getStepBase() const noexcept { return stepBase_.get(); }

  // The request as the holder of the parameter takes it, `held` being the
  // parameter as it holds it (its value in effect and its limits). A plain
  // request, a step whose base is the held value, and a holder without a
  // long or float value (or none) take the request's own parameter. Else
  // the step (the value asked for minus its base) goes onto the held value,
  // kept within the held parameter's limits, in a new request of the
  // request's type: a long request adds saturated.
  TParameterConstPtr resolveFor(const TParameterConstPtr& held) const;

  class CMsgPARChangeParameterSender : public MSGI::IMsgSender {
   public:
    CMsgPARChangeParameterSender() : IMsgSender(&channel()) {}

    // Sends a copy of the parameter (none is an assertion failure); answers
    // whether a receiver took it.
    bool send(const TParameterConstPtr& parameter);
    using IMsgSender::send;
    // A request whose `DEFAULT` holds the value (no limits); an id outside
    // 0 … 640 is refused with a trace line, and false.
    bool sendBool(std::int32_t id, bool value);
    bool sendLong(std::int32_t id, std::int32_t value);
    bool sendFloat(std::int32_t id, float value);
    // One request per member in ascending id order; true when every one was
    // taken (also for no member).
    bool sendSet(const CReadParamSet& parameters);
    bool sendSetValues(const IParameterSet& parameters);
    // A request for the last published value of the id plus the amount (a
    // long or a float request, whatever the parameter's type), clamped into
    // that value's limits. Nothing is sent while no value was published or
    // the value is not a long or float.
    void sendIncrementLong(std::int32_t id, std::int32_t delta);
    void sendIncrementFloat(std::int32_t id, float delta);
    // A step request: the value `to` (in `DEFAULT`, no limits, as the plain
    // sends) worked out from the value `from`; an id outside 0 … 640 is
    // refused with a trace line, and false.
    bool sendLongStep(std::int32_t id, std::int32_t from, std::int32_t to);
    bool sendFloatStep(std::int32_t id, float from, float to);

   private:
    bool sendMade(CParameter* made, CVariant* stepBase = nullptr);
    // A request whose `DEFAULT` holds the value (a step from `stepBase`,
    // when given), when the id has a list.
    bool sendValue(std::int32_t id, CVariant* value, CVariant* stepBase = nullptr);
    void sendIncremented(const TParameterConstPtr& published, CVariant* next);
  };

  class CMsgPARChangeParameterReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPARChangeParameterReceiver() : IMsgReceiver(&channel()) {}
    // Leaves every id's list before it leaves the channel.
    ~CMsgPARChangeParameterReceiver() override;
    virtual void onMessage(CMsgPARChangeParameter& message) = 0;

    // Enters (on) or leaves (off) the id's list; an id outside 0 … 640 is
    // refused with a trace line.
    void setParamFilter(std::int32_t id, bool on);
    // The same for every id.
    void setAllParamFilters(bool on);
  };

 private:
  // Takes over a parameter made for this message alone, and the base of a
  // step (none for a plain request).
  CMsgPARChangeParameter(CAdopt, CParameter* made, CVariant* stepBase) : parameter_(made), stepBase_(stepBase) {}

  TParameterPtr parameter_;
  TVariantPtr stepBase_;
};

class CMsgPARParameterChanged final
    : public MSGI::TMessage<CMsgPARParameterChanged, "CMsgPARParameterChanged"> {
 public:
  CMsgPARParameterChanged() = default;
  // A copy of the parameter; none is an assertion failure.
  explicit CMsgPARParameterChanged(const TParameterConstPtr& parameter);

  // "Parameter": the parameter through its streamer.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Becomes the id's last value, then goes to the receivers of the id.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  // As the change request's, then " Default=", " Min=", " Max=" with their
  // values where there are such; kind Manual.
  void traceSent(TCSI::CTraceSource& source) override;

  TParameterConstPtr getParameter() const { return parameter_; }

  class CMsgPARParameterChangedSender : public MSGI::IMsgSender {
   public:
    CMsgPARParameterChangedSender() : IMsgSender(&channel()) {}

    // Sends a copy of the parameter (none is an assertion failure); answers
    // the message's sequence number.
    std::uint32_t send(const TParameterConstPtr& parameter);
    using IMsgSender::send;
    // One notification per member, in ascending id order.
    void sendSetChanged(const CReadParamSet& parameters);
    void sendSet(const IParameterSet& parameters);
  };

  class CMsgPARParameterChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPARParameterChangedReceiver() : IMsgReceiver(&channel()) {}
    ~CMsgPARParameterChangedReceiver() override;
    virtual void onMessage(CMsgPARParameterChanged& message) = 0;

    void setParamFilter(std::int32_t id, bool on);
    void setAllParamFilters(bool on);
  };

 private:
  TParameterPtr parameter_;
};

class CMsgPARSaveParameterSettings final
    : public MSGI::TMessage<CMsgPARSaveParameterSettings, "CMsgPARSaveParameterSettings"> {
 public:
  // No attributes.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgPARSaveParameterSettingsSender : public MSGI::IMsgSender {
   public:
    CMsgPARSaveParameterSettingsSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgPARSaveParameterSettings); }
    using IMsgSender::send;
  };

  class CMsgPARSaveParameterSettingsReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPARSaveParameterSettingsReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgPARSaveParameterSettings& message) = 0;
  };
};

class CMsgPARClearParameterLayer final
    : public MSGI::TMessage<CMsgPARClearParameterLayer, "CMsgPARClearParameterLayer"> {
 public:
  CMsgPARClearParameterLayer() = default;
  explicit CMsgPARClearParameterLayer(std::int32_t layer) : layer_(layer) {}

  // "Layer", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getLayer() const noexcept { return layer_; }

  class CMsgPARClearParameterLayerSender : public MSGI::IMsgSender {
   public:
    CMsgPARClearParameterLayerSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t layer) { return IMsgSender::send(new CMsgPARClearParameterLayer(layer)); }
    using IMsgSender::send;
  };

  class CMsgPARClearParameterLayerReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPARClearParameterLayerReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgPARClearParameterLayer& message) = 0;
  };

 private:
  std::int32_t layer_ = 0;
};

class CMsgPARResetParameterToFactory final
    : public MSGI::TMessage<CMsgPARResetParameterToFactory, "CMsgPARResetParameterToFactory"> {
 public:
  CMsgPARResetParameterToFactory() = default;
  explicit CMsgPARResetParameterToFactory(std::int32_t appScope) : appScope_(appScope) {}

  // "AppScope", mandatory: a mask of the catalogue's reset scope bits.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getAppScope() const noexcept { return appScope_; }

  class CMsgPARResetParameterToFactorySender : public MSGI::IMsgSender {
   public:
    CMsgPARResetParameterToFactorySender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t appScope) {
      return IMsgSender::send(new CMsgPARResetParameterToFactory(appScope));
    }
    using IMsgSender::send;
  };

  class CMsgPARResetParameterToFactoryReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPARResetParameterToFactoryReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgPARResetParameterToFactory& message) = 0;
  };

 private:
  std::int32_t appScope_ = 0;
};

// The number of receivers in the id's change (notification) list; 0 for an
// id outside 0 … 640. Tells a sender whether an id has an owner.
std::uint32_t getChangeReceiverCount(std::int32_t id);
std::uint32_t getChangedReceiverCount(std::int32_t id);

// The last published value of the id, shared: none while no notification for
// it was delivered, and for an id outside 0 … 640.
TParameterConstPtr getLastParameterChanged(std::int32_t id);

// The value in effect of the id's last publication (its TEMP value, filled
// in from the lower layers): the variant, which lives as long as `held`
// keeps the parameter, or null; read as a long or a bool, or none. None
// while nothing with a value was published for the id, and as a long or a
// bool also when the value is not a number or a bool.
const CVariant* getLastPublishedValue(std::int32_t id, TParameterConstPtr& held);
std::optional<std::int32_t> getLastPublishedLong(std::int32_t id);
std::optional<bool> getLastPublishedBool(std::int32_t id);

// The creators of the five classes in the message factory.
void registerCMsgPARChangeParameter();
void registerCMsgPARParameterChanged();
void registerCMsgPARSaveParameterSettings();
void registerCMsgPARClearParameterLayer();
void registerCMsgPARResetParameterToFactory();

// The per-id tables and the cache of last values, empty; part of the
// package's start-up series (after the pools whose objects the cache holds).
void buildMessageTables();

namespace detail {
// Empties the cache of last values (for tests, which run many start-ups in
// one process).
void forgetLastParameterValues();
// Keeps the parameter as the last published value of its id, as a delivered
// notification does (for tests of readers of published values); nothing for
// none or an id outside 0 … 640.
void rememberLastParameterValue(const TParameterConstPtr& parameter);
// Called on the reading thread right after every read of a last published
// value, outside every lock, with the id read (none by default; none
// clears it): the seam through which tests publish a value between a
// reader's look and what it does next.
void setAfterLastValueReadHook(void (*hook)(std::int32_t id)) noexcept;
}  // namespace detail

}  // namespace PARI
