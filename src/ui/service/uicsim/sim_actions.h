// The actions of the simulated front panel's widgets: set an emulator item,
// turn a knob, press or release a key, have the emulator store its item
// values, and end the program at once.
//
// A key action for the keys 3, 5, 6, 7, 9 and 10 first tells the emulator
// that a key senses a touch ("SCKeySenseActive" 1 or 0); every key action
// then sends the key's press or release on the message bus. A key widget
// carries a pressing action on its press list and a releasing one with the
// same code on its click list.
//
// The terminate action ends the process with exit code 0 without the
// orderly shutdown, the exit handlers or the static destructors.
//
// Threads: the screen window thread.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/pfei/item_messages.h"
#include "ui/framework/uif/action.h"

namespace UICSim {

// The item that tells the emulator a sensing key is touched.
inline constexpr const char* kKeySenseItem = "SCKeySenseActive";

// Whether the key is one of the sensing keys.
bool isSensingKey(std::uint16_t keyCode) noexcept;

class CUISimActionChangePFEItemValue final
    : public UIF::IUIFActionCB,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CUISimActionChangePFEItemValue(const std::string& itemId, double value)
      : itemId_(itemId), value_(value) {}
  void execute(peg::PegThing* source) override;

 private:
  std::string itemId_;
  double value_;
};

class CUISimActionPressedChangePFEItemValue final
    : public UIF::IUIFActionPosCB,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CUISimActionPressedChangePFEItemValue(const std::string& itemId, double value)
      : itemId_(itemId), value_(value) {}
  void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

 private:
  std::string itemId_;
  double value_;
};

// Sends `CMsgSimEncoderValueChanged` (code, delta) on the message bus.
class CUISimActionEncoder final : public UIF::IUIFActionCB {
 public:
  CUISimActionEncoder(std::uint16_t encoderCode, std::int32_t delta)
      : encoderCode_(encoderCode), delta_(delta) {}
  void execute(peg::PegThing* source) override;

 private:
  std::uint16_t encoderCode_;
  std::int32_t delta_;
};

class CUISimActionKey final : public UIF::IUIFActionPosCB,
                              public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CUISimActionKey(std::uint16_t keyCode, bool pressed) : pressed_(pressed), keyCode_(keyCode) {}
  void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

 private:
  bool pressed_;
  std::uint16_t keyCode_;
};

class CUISimActionSavePFEItemValues final
    : public UIF::IUIFActionCB,
      public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender {
 public:
  void execute(peg::PegThing* source) override;
};

class CUISimActionTerminate final : public UIF::IUIFActionCB {
 public:
  // How the process ends; the process's immediate exit unless a test put
  // another in its place.
  using TExit = void (*)(int status);
  void execute(peg::PegThing* source) override;

  // The exit the action calls (null: the process's immediate exit again).
  static void setExitForTests(TExit exit) noexcept;
};

}  // namespace UICSim
