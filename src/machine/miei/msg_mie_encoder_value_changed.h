// A knob was turned: which knob ("EncoderCode", 1 or 2), by how many ticks
// ("Delta", the sign gives the direction) and how many ticks make one full
// turn ("TicksPerRotation", always 96). The knobs' encoders send it for every
// movement of the panel's knobs.
//
// Delivery by encoder code. A receiver gets nothing until it has subscribed
// to an encoder code (`registerEncoderCode`), and then exactly the movements
// of the codes it subscribed, on its own thread; the channel's general list
// plays no part. A movement of a code without receivers reaches nobody.
//
// Pool. Messages come from a pool of 16, of which the sender keeps the last 5
// in reserve, one more than the pool's low-water mark: a movement sent while
// 5 or fewer are free is dropped (nothing sent; the first drop of a burst
// writes one line, see core/msgi/input_gate.h); the knob's turn is lost.
//
// Locks: the channel's lock guards the receiver lists per code: the delivery
// step, the subscription and the removal of a destroyed receiver take it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/msgi/input_gate.h"
#include "core/msgi/msg_class.h"

namespace MIEI {

class CMsgMIEEncoderValueChanged final
    : public MSGI::TMessage<CMsgMIEEncoderValueChanged, "CMsgMIEEncoderValueChanged"> {
 public:
  // A movement is sent only while more than this many messages of the pool
  // are free.
  static constexpr std::int32_t kReservedMessages = MSGI::CInputGate::reserveFor(kCapacity);
  // Ticks of one full turn of either knob.
  static constexpr std::int32_t kTicksPerRotation = 96;

  CMsgMIEEncoderValueChanged() = default;
  CMsgMIEEncoderValueChanged(std::int32_t encoderCode, std::int32_t delta, std::int32_t ticksPerRotation)
      : EncoderCode(encoderCode), Delta(delta), TicksPerRotation(ticksPerRotation) {}

  // "EncoderCode", "Delta", "TicksPerRotation", all mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Offers the message to the receivers of its code (or only to `receiver`,
  // when it is one of them).
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  std::int32_t getEncoderCode() const noexcept { return EncoderCode; }
  std::int32_t getDelta() const noexcept { return Delta; }
  std::int32_t getTicksPerRotation() const noexcept { return TicksPerRotation; }

  // The way in of every movement sent.
  static MSGI::CInputGate& inputGate();

  // How many receivers the code's list holds (0 without a list).
  static std::size_t getEncoderReceiverCount(std::int32_t encoderCode);

  class CMsgMIEEncoderValueChangedSender : public MSGI::IMsgSender {
   public:
    CMsgMIEEncoderValueChangedSender() : IMsgSender(&channel()) {}
    // To the code's receivers; answers the message's sequence number, 0 when
    // the pool's reserve dropped it.
    std::uint32_t send(std::int32_t encoderCode, std::int32_t delta, std::int32_t ticksPerRotation);
    using IMsgSender::send;
  };

  class CMsgMIEEncoderValueChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMIEEncoderValueChangedReceiver() : IMsgReceiver(&channel()) {}
    // Leaves the lists of every code.
    ~CMsgMIEEncoderValueChangedReceiver() override;

    // Enters this receiver in the code's list (`subscribe` true) or takes it
    // out (false; the list goes when it is empty then).
    void registerEncoderCode(std::int32_t encoderCode, bool subscribe);
    virtual void onCMsgMIEEncoderValueChanged(CMsgMIEEncoderValueChanged& message) = 0;
  };

  std::int32_t EncoderCode = 0;
  std::int32_t Delta = 0;
  std::int32_t TicksPerRotation = kTicksPerRotation;
};

// Builds the table of receivers per code.
void buildEncoderReceiverTable();

}  // namespace MIEI
