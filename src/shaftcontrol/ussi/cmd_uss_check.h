// The script commands that wait for the safety circuit: `CCmdUSSCheckSet`
// until the last request, `CCmdUSSCheckState` until the last published
// state has the value of the command's attribute.
//
// Execution: the last value equal to the awaited one ends the command
// successfully at once; otherwise a "TimeoutMs" of 0 ends it as failed at
// once, and any other starts the wait (limited by a positive "TimeoutMs",
// without limit for a negative one). The first message that arrives during
// the wait ends the listening, whatever it carries: with the awaited value
// the command succeeds, with another it goes on waiting for its time-out or
// an abort. The request is sent only on changes, so the first one after a
// mismatch always carries the awaited value; the state may repeat one, and a
// repeated unwanted state leaves the command to its time-out.
#pragma once

#include <cstdint>
#include <memory>

#include "scripts/cmdi/cmd.h"

namespace USSI {

class CMsgUSSSet;
class CMsgUSSState;

// What both commands share: the comparison, the wait and its end.
class ACmdUSSCheck : public CMDI::ICmd {
 public:
  void doExecute() override;
  // Stops listening, ends as failed.
  void onTimeout() override;
  // Stops listening.
  void onAbort() override;

  std::int32_t TimeoutMs = 0;

 protected:
  // The last value of the awaited message class and the value awaited.
  virtual bool readLast() const = 0;
  virtual bool awaited() const = 0;
  // Switch the command's receiver on and off (made on the session's thread
  // at the first wait).
  virtual void listen() = 0;
  virtual void stopListening() = 0;
  // A message arrived during the wait (the session's thread).
  void onValue(bool value);
};

class CCmdUSSCheckSet final : public ACmdUSSCheck {
 public:
  class CReceiver;

  CCmdUSSCheckSet();
  ~CCmdUSSCheckSet() override;
  const char* getClassName() const override { return "CCmdUSSCheckSet"; }
  // "TimeoutMs", "Activate", both mandatory.
  void describe(SERI::ISerContext& context) override;

  bool Activate = false;

 private:
  bool readLast() const override;
  bool awaited() const override { return Activate; }
  void listen() override;
  void stopListening() override;

  std::unique_ptr<CReceiver> receiver_;
};

class CCmdUSSCheckState final : public ACmdUSSCheck {
 public:
  class CReceiver;

  CCmdUSSCheckState();
  ~CCmdUSSCheckState() override;
  const char* getClassName() const override { return "CCmdUSSCheckState"; }
  // "TimeoutMs", "Active", both mandatory.
  void describe(SERI::ISerContext& context) override;

  bool Active = false;

 private:
  bool readLast() const override;
  bool awaited() const override { return Active; }
  void listen() override;
  void stopListening() override;

  std::unique_ptr<CReceiver> receiver_;
};

// Enter both commands in the command factory.
void registerCommands();

}  // namespace USSI
