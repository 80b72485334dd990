// The messages through which a wireless foot control is paired with the
// machine: a new foot control announces itself ("ID"), its pedal is pressed
// to confirm it ("ID"), the machine accepts or declines it ("ID", "Accept"),
// or rejects every paired one (no attribute). A foot control is named by its
// text id. Only the user interface uses them; no component of this system
// talks to a wireless foot control.
//
// Every class is one of a family (core/msgi/msg_family.h): a nested sender
// `<class>Sender`, a nested receiver `<class>Receiver` with the handler
// `onMessage`, a pool of 8 and a channel named by the class, a creator for
// the message factory, and the plain delivery to every receiver of the
// channel. Every attribute is mandatory. The acceptance streams "ID" before
// "Accept".
#pragma once

#include <string>

#include "core/msgi/msg_family.h"

namespace WFCI {

// "ID" only.
template <class T, MMU::CPoolName Name>
class TFootControlId : public MSGI::TFamilyMessage<T, Name> {
 public:
  TFootControlId() = default;
  explicit TFootControlId(const std::string& id) : ID(id) {}
  void describe(SERI::ISerContext& context) override { MSGI::describeSimple(context, "ID", ID); }
  const std::string& getID() const noexcept { return ID; }

  std::string ID;
};

class CMsgWFCNewFootControlDetected final
    : public TFootControlId<CMsgWFCNewFootControlDetected, "CMsgWFCNewFootControlDetected"> {
 public:
  using TFootControlId::TFootControlId;
  using CMsgWFCNewFootControlDetectedSender = MSGI::TSenderOf<CMsgWFCNewFootControlDetected, const std::string&>;
  using CMsgWFCNewFootControlDetectedReceiver = Receiver;
};

class CMsgWFCNewFootControlPedalPressed final
    : public TFootControlId<CMsgWFCNewFootControlPedalPressed, "CMsgWFCNewFootControlPedalPressed"> {
 public:
  using TFootControlId::TFootControlId;
  using CMsgWFCNewFootControlPedalPressedSender =
      MSGI::TSenderOf<CMsgWFCNewFootControlPedalPressed, const std::string&>;
  using CMsgWFCNewFootControlPedalPressedReceiver = Receiver;
};

class CMsgWFCAcceptNewFootControl final
    : public MSGI::TFamilyMessage<CMsgWFCAcceptNewFootControl, "CMsgWFCAcceptNewFootControl"> {
 public:
  CMsgWFCAcceptNewFootControl() = default;
  CMsgWFCAcceptNewFootControl(const std::string& id, bool accept) : Accept(accept), ID(id) {}

  void describe(SERI::ISerContext& context) override;
  const std::string& getID() const noexcept { return ID; }
  bool getAccept() const noexcept { return Accept; }

  using CMsgWFCAcceptNewFootControlSender = MSGI::TSenderOf<CMsgWFCAcceptNewFootControl, const std::string&, bool>;
  using CMsgWFCAcceptNewFootControlReceiver = Receiver;

  bool Accept = false;
  std::string ID;
};

class CMsgWFCRejectAllFeetControls final
    : public MSGI::TFamilyMessage<CMsgWFCRejectAllFeetControls, "CMsgWFCRejectAllFeetControls"> {
 public:
  void describe(SERI::ISerContext& /*context*/) override {}

  using CMsgWFCRejectAllFeetControlsSender = MSGI::TSenderOf<CMsgWFCRejectAllFeetControls>;
  using CMsgWFCRejectAllFeetControlsReceiver = Receiver;
};

using CWfcMessages = MSGI::TMessageClasses<CMsgWFCNewFootControlDetected, CMsgWFCNewFootControlPedalPressed,
                                           CMsgWFCAcceptNewFootControl, CMsgWFCRejectAllFeetControls>;

}  // namespace WFCI
