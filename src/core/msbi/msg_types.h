// The bus message types of the first series: exceptions, embroidery
// recalculation, service-test commands, simulated keys, run-mode requests
// and message boxes. Each class carries its payload, answers its name and id,
// and calls the handler operation named after it. The sewing series lives in
// sew_msg_types.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msbi/eby_stitch_data.h"
#include "core/msbi/msg.h"
#include "core/msbi/msg_handler.h"

namespace PCC {
// Declarations are enough for the pointer aliases below; code that uses the entry or the reader
// itself includes the storage headers.
class CCatalogEntry;
}
namespace SDDI {
class CDeviceCatalogReader;
using TCatalogReaderPtr = MMU::CRcPtr<CDeviceCatalogReader>;
using TCatalogEntryPtr = MMU::CRcPtr<PCC::CCatalogEntry>;
}  // namespace SDDI

namespace MSBI {

// The boilerplate of one message type: name, id and the double dispatch.
template <class Derived, std::int32_t Id>
class TMsg : public CMsg {
 public:
  // The same id as getTypeId() returns, but a constant that can be read without an object, for
  // example in a case label.
  static constexpr std::int32_t kTypeId = Id;
  std::int32_t getTypeId() const override { return Id; }
};

// Has to be expanded inside each concrete class: only there does *this have the concrete type that
// picks the handler's parameter. MSBI_MSG_BODY(MsgException), for instance, answers the name
// "MsgException" and calls handler.onMsgException(*this). The argument is therefore the class name
// without its leading C, and IMsgHandler must have an operation of that spelling. The macro leaves
// the access at public, so the constructors written after it are public too.
#define MSBI_MSG_BODY(Name)                                                   \
 public:                                                                      \
  const char* getName() const override { return #Name; }                      \
  void dispatchTo(IMsgHandler& handler) override { handler.on##Name(*this); }

// Carries an exception as plain values with its own copy of the text, so the exception object need
// not outlive the sending. The constructor takes the severity first and the type id second; both
// are int32_t, so swapping them compiles without a complaint.
class CMsgException final : public TMsg<CMsgException, eMsgException> {
  MSBI_MSG_BODY(MsgException)
  CMsgException(std::int32_t severity, std::int32_t exceptionTypeId, std::string text)
      : exceptionTypeId_(exceptionTypeId), text_(std::move(text)), severity_(severity) {}
  std::int32_t getExceptionTypeId() const noexcept { return exceptionTypeId_; }
  const std::string& getText() const noexcept { return text_; }
  std::int32_t getSeverity() const noexcept { return severity_; }

 private:
  std::int32_t exceptionTypeId_;
  std::string text_;
  std::int32_t severity_;
};

// A design for the embroidery side to load: the reader it reads the design
// through once, and the catalog entry that carries the design's colour
// information. The message holds a reference of each; the reader is
// released with the message unless the receiver keeps one.
class CMsgEbyLoadStitchData final : public TMsg<CMsgEbyLoadStitchData, eMsgEbyLoadStitchData> {
  MSBI_MSG_BODY(MsgEbyLoadStitchData)
  CMsgEbyLoadStitchData();
  CMsgEbyLoadStitchData(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry);
  ~CMsgEbyLoadStitchData() override;
  // Hands out a reference to the message's own pointer. A receiver that needs the reader after the
  // message is gone has to copy the pointer.
  const SDDI::TCatalogReaderPtr& getReader() const noexcept { return reader_; }
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }

 private:
  SDDI::TCatalogReaderPtr reader_;
  SDDI::TCatalogEntryPtr entry_;
};

// One request to recalculate the stitch data of a design: `first` is the
// length pair (maximum length, 0 when none; length divisor), `second` the
// scale pair (X, Y).
struct CRecalculationItem {
  // Identifies the request in the result, progress and abort messages, which carry an id of the
  // same name.
  std::int32_t requestId = 0;
  TEbyStitchDataPtr stitchData;
  // The defaults mean no maximum length and a divisor of 1, which leaves a length as it is.
  float first[2] = {0.0f, 1.0f};
  // A scale of 1 in both directions keeps the size.
  float second[2] = {1.0f, 1.0f};
};

// The recalculation requests of one or more designs, served in their order.
class CMsgEbyRecalculateStitchData final
    : public TMsg<CMsgEbyRecalculateStitchData, eMsgEbyRecalculateStitchData> {
  MSBI_MSG_BODY(MsgEbyRecalculateStitchData)
  // Without requests; they are appended before the message is sent.
  CMsgEbyRecalculateStitchData() = default;
  // One request.
  CMsgEbyRecalculateStitchData(std::int32_t requestId, const TEbyStitchDataPtr& stitchData,
                               float scaleX, float scaleY, float maximumLength,
                               float lengthDivisor) {
    // Goes through append(), so a single request and a list of them are stored in the same way.
    append(requestId, stitchData, scaleX, scaleY, maximumLength, lengthDivisor);
  }
  // Adds a request behind the earlier ones. The scales come before the lengths in the arguments
  // but after them in the item: append(7, data, 1.5f, 2.0f, 0.0f, 1.0f) stores first = {0, 1} and
  // second = {1.5, 2}. The values are taken over unchecked.
  void append(std::int32_t requestId, const TEbyStitchDataPtr& stitchData, float scaleX,
              float scaleY, float maximumLength, float lengthDivisor) {
    items_.push_back(
        CRecalculationItem{requestId, stitchData, {maximumLength, lengthDivisor}, {scaleX, scaleY}});
  }
  // The list belongs to the message and may be empty when nothing was appended; the reference must
  // not be used after the message is gone.
  const std::vector<CRecalculationItem>& getItems() const noexcept { return items_; }

 private:
  std::vector<CRecalculationItem> items_;
};

// The recalculated stitch data of a request; none when there was nothing to
// calculate or memory ran short.
class CMsgEbyRecalculateStitchDataResult final
    : public TMsg<CMsgEbyRecalculateStitchDataResult, eMsgEbyRecalculateStitchDataResult> {
  MSBI_MSG_BODY(MsgEbyRecalculateStitchDataResult)
  CMsgEbyRecalculateStitchDataResult(std::int32_t requestId, const TEbyStitchDataPtr& stitchData)
      : stitchData_(stitchData), requestId_(requestId) {}
  std::int32_t getRequestId() const noexcept { return requestId_; }
  // Test the pointer before use, since a result without data is a regular answer.
  const TEbyStitchDataPtr& getStitchData() const noexcept { return stitchData_; }

 private:
  TEbyStitchDataPtr stitchData_;
  std::int32_t requestId_;
};

// Reports how far one request has come. The id is the first constructor argument and the progress
// the second, although the members stand the other way round; both have the same type, so the
// compiler does not notice a swap.
class CMsgEbyRecalculateStitchDataProgress final
    : public TMsg<CMsgEbyRecalculateStitchDataProgress, eMsgEbyRecalculateStitchDataProgress> {
  MSBI_MSG_BODY(MsgEbyRecalculateStitchDataProgress)
  CMsgEbyRecalculateStitchDataProgress(std::int32_t requestId, std::int32_t progress)
      : progress_(progress), requestId_(requestId) {}
  std::int32_t getProgress() const noexcept { return progress_; }
  std::int32_t getRequestId() const noexcept { return requestId_; }

 private:
  std::int32_t progress_;
  std::int32_t requestId_;
};

// Carries the id alone, so the receiver has to find the request it belongs to among those it was
// given.
class CMsgEbyRecalculateStitchDataAbort final
    : public TMsg<CMsgEbyRecalculateStitchDataAbort, eMsgEbyRecalculateStitchDataAbort> {
  MSBI_MSG_BODY(MsgEbyRecalculateStitchDataAbort)
  explicit CMsgEbyRecalculateStitchDataAbort(std::int32_t requestId) : requestId_(requestId) {}
  std::int32_t getRequestId() const noexcept { return requestId_; }

 private:
  std::int32_t requestId_;
};

// The command is kept as a plain integer and not checked: a value outside the enumeration reaches
// the handler unchanged and shows as "invalid command" in a dump. The enumerators index the text
// table in dumpFields(), so a new one needs its text at the same position there.
class CMsgSrcCommand final : public TMsg<CMsgSrcCommand, eMsgSrcCommand> {
  MSBI_MSG_BODY(MsgSrcCommand)
  enum ECommand : std::int32_t { eStart = 0, eStep = 1, eStop = 2 };
  explicit CMsgSrcCommand(std::int32_t command) : command_(command) {}
  std::int32_t getCommand() const noexcept { return command_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  std::int32_t command_;
};

// Answers with the state of a test. As with the command, the values are positions in the text
// table of dumpFields(): 3 prints "eTestPassed", while 5 is past the end and prints "invalid
// response!".
class CMsgSrcResponse final : public TMsg<CMsgSrcResponse, eMsgSrcResponse> {
  MSBI_MSG_BODY(MsgSrcResponse)
  enum EResponse : std::int32_t {
    eTestNotYetStarted = 0,
    eTestRunning = 1,
    eTestStepping = 2,
    eTestPassed = 3,
    eTestFailed = 4,
  };
  explicit CMsgSrcResponse(std::int32_t response) : response_(response) {}
  std::int32_t getResponse() const noexcept { return response_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  std::int32_t response_;
};

// A press alone; the release is a message of its own, so a complete key stroke takes both with the
// same key code.
class CMsgSimKeyPressed final : public TMsg<CMsgSimKeyPressed, eMsgSimKeyPressed> {
  MSBI_MSG_BODY(MsgSimKeyPressed)
  explicit CMsgSimKeyPressed(std::uint16_t keyCode) : keyCode_(keyCode) {}
  std::uint16_t getKeyCode() const noexcept { return keyCode_; }

 private:
  std::uint16_t keyCode_;
};

// Nothing here ties the release to an earlier press; a handler that needs the pairing has to keep
// track of the pressed codes itself.
class CMsgSimKeyReleased final : public TMsg<CMsgSimKeyReleased, eMsgSimKeyReleased> {
  MSBI_MSG_BODY(MsgSimKeyReleased)
  explicit CMsgSimKeyReleased(std::uint16_t keyCode) : keyCode_(keyCode) {}
  std::uint16_t getKeyCode() const noexcept { return keyCode_; }

 private:
  std::uint16_t keyCode_;
};

// The change is signed, unlike the encoder code, so that turns in both directions can be
// expressed.
class CMsgSimEncoderValueChanged final
    : public TMsg<CMsgSimEncoderValueChanged, eMsgSimEncoderValueChanged> {
  MSBI_MSG_BODY(MsgSimEncoderValueChanged)
  CMsgSimEncoderValueChanged(std::uint16_t encoderCode, std::int32_t change)
      : encoderCode_(encoderCode), change_(change) {}
  std::uint16_t getEncoderCode() const noexcept { return encoderCode_; }
  std::int32_t getChange() const noexcept { return change_; }

 private:
  std::uint16_t encoderCode_;
  std::int32_t change_;
};

// Accepts a null text and stores an empty string for it, because building a std::string from a
// null pointer is undefined. getText() can thus be used without a test.
class CMsgSystemInitialized final : public TMsg<CMsgSystemInitialized, eMsgSystemInitialized> {
  MSBI_MSG_BODY(MsgSystemInitialized)
  explicit CMsgSystemInitialized(const char* text) : text_(text != nullptr ? text : "") {}
  const std::string& getText() const noexcept { return text_; }

 private:
  std::string text_;
};

// The run-mode requests that carry a sub mode dump " SubMode: " and its name.
template <class Derived, std::int32_t Id>
class TMsgWithSubMode : public TMsg<Derived, Id> {
 public:
  // The sub mode is stored as given; a code without a name still reaches the handler and only
  // leaves the name empty in the dump.
  explicit TMsgWithSubMode(std::int32_t subMode) : subMode_(subMode) {}
  std::int32_t getSubMode() const noexcept { return subMode_; }
  // Defined in the source file and instantiated there by name. Another message derived from this
  // template needs its own instantiation line, otherwise linking fails for want of this function.
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  std::int32_t subMode_;
};

// The only one of the four sub-mode requests without a default, so the sender has to choose the
// sub mode.
class CMsgEnterSetupMode final : public TMsgWithSubMode<CMsgEnterSetupMode, eMsgEnterSetupMode> {
  MSBI_MSG_BODY(MsgEnterSetupMode)
  explicit CMsgEnterSetupMode(std::int32_t subMode) : TMsgWithSubMode(subMode) {}
};

// Without an argument the request carries sub mode 0.
class CMsgEnterServiceMode final
    : public TMsgWithSubMode<CMsgEnterServiceMode, eMsgEnterServiceMode> {
  MSBI_MSG_BODY(MsgEnterServiceMode)
  explicit CMsgEnterServiceMode(std::int32_t subMode = 0) : TMsgWithSubMode(subMode) {}
};

// The class passes itself and its id to the template, so it shares the dump code but keeps its own
// type id and its own handler operation.
class CMsgEnterProductionTestMode final
    : public TMsgWithSubMode<CMsgEnterProductionTestMode, eMsgEnterProductionTestMode> {
  MSBI_MSG_BODY(MsgEnterProductionTestMode)
  explicit CMsgEnterProductionTestMode(std::int32_t subMode = 0) : TMsgWithSubMode(subMode) {}
};

class CMsgEnterStitchRegulatorMode final
    : public TMsgWithSubMode<CMsgEnterStitchRegulatorMode, eMsgEnterStitchRegulatorMode> {
  MSBI_MSG_BODY(MsgEnterStitchRegulatorMode)
  explicit CMsgEnterStitchRegulatorMode(std::int32_t subMode = 0) : TMsgWithSubMode(subMode) {}
};

// One message serves both answers: true permits the change of run mode and false refuses it, so a
// handler must look at isAllowed() and not take the arrival as consent.
class CMsgAllowChangeRunMode final : public TMsg<CMsgAllowChangeRunMode, eMsgAllowChangeRunMode> {
  MSBI_MSG_BODY(MsgAllowChangeRunMode)
  explicit CMsgAllowChangeRunMode(bool allowed) : allowed_(allowed) {}
  bool isAllowed() const noexcept { return allowed_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  bool allowed_;
};

// Arrives for a cancelled confirmation as well as for a given one; the handler has to read the
// value. Codes other than 0 and 1 dump as an empty text after the label, not as an error word.
class CMsgPTUserConfirmed final : public TMsg<CMsgPTUserConfirmed, eMsgPTUserConfirmed> {
  MSBI_MSG_BODY(MsgPTUserConfirmed)
  enum EConfirmation : std::int32_t { eConfirmedOK = 0, eConfirmedCancelled = 1 };
  explicit CMsgPTUserConfirmed(std::int32_t confirmation) : confirmation_(confirmation) {}
  std::int32_t getConfirmation() const noexcept { return confirmation_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  std::int32_t confirmation_;
};

// Names the mode that has started by run mode and sub mode together. Both are int32_t, with the
// run mode first in the constructor. It has no dumpFields() of its own, so a dump uses what the
// base class offers.
class CMsgAppModeStarted final : public TMsg<CMsgAppModeStarted, eMsgAppModeStarted> {
  MSBI_MSG_BODY(MsgAppModeStarted)
  CMsgAppModeStarted(std::int32_t runMode, std::int32_t subMode)
      : runMode_(runMode), subMode_(subMode) {}
  std::int32_t getRunMode() const noexcept { return runMode_; }
  std::int32_t getSubMode() const noexcept { return subMode_; }

 private:
  std::int32_t runMode_;
  std::int32_t subMode_;
};

// Asks for a message box. The texts are copied into the message, so the sender's strings may go
// away after construction. The id is fixed in the constructor and does not change afterwards.
class CMsgUIMessageBox final : public TMsg<CMsgUIMessageBox, eMsgUIMessageBox> {
  MSBI_MSG_BODY(MsgUIMessageBox)
  // Numbers the box from this constructor's own counter and stores the id in
  // `idOut` as well.
  CMsgUIMessageBox(std::int32_t kind, const std::string& text, std::int32_t& idOut,
                   const std::string& textId = {});
  // Kind 0; numbered from this constructor's own counter.
  CMsgUIMessageBox(const std::string& text, const std::string& textId = {});
  std::int32_t getKind() const noexcept { return kind_; }
  // The number that an answering CMsgUIMessageBoxResult has to carry.
  std::int32_t getMessageBoxId() const noexcept { return id_; }
  const std::string& getText() const noexcept { return text_; }
  const std::string& getTextId() const noexcept { return textId_; }

 private:
  // Stays 0 when the box was built from texts alone.
  std::int32_t kind_;
  std::int32_t id_;
  std::string text_;
  std::string textId_;
};

// The answer to a message box, tied to it by the box id. The constructor takes the id first and
// the result second, in the reverse order of the members; mixing them up still compiles.
class CMsgUIMessageBoxResult final : public TMsg<CMsgUIMessageBoxResult, eMsgUIMessageBoxResult> {
  MSBI_MSG_BODY(MsgUIMessageBoxResult)
  CMsgUIMessageBoxResult(std::int32_t messageBoxId, std::int32_t result)
      : result_(result), messageBoxId_(messageBoxId) {}
  std::int32_t getResult() const noexcept { return result_; }
  std::int32_t getMessageBoxId() const noexcept { return messageBoxId_; }

 private:
  std::int32_t result_;
  std::int32_t messageBoxId_;
};

}  // namespace MSBI
