// The bus message types of the second series: the UI's run-mode requests, the
// sewing UI's requests to the sewing controller and the production-test
// status.
#pragma once

#include <cstdint>

#include "core/msbi/msg_types.h"
#include "core/msbi/sew_stitches.h"
#include "storage/sddi/logic_device.h"

namespace MSBI {

// This class and the six after it have no payload: the type is the whole request, and the handler
// operation it reaches says what is wanted.
class CMsgEnterInitialMode final : public TMsg<CMsgEnterInitialMode, eMsgEnterInitialMode> {
  MSBI_MSG_BODY(MsgEnterInitialMode)
};
class CMsgEnterSewingMode final : public TMsg<CMsgEnterSewingMode, eMsgEnterSewingMode> {
  MSBI_MSG_BODY(MsgEnterSewingMode)
};
class CMsgEnterEmbroideryMode final
    : public TMsg<CMsgEnterEmbroideryMode, eMsgEnterEmbroideryMode> {
  MSBI_MSG_BODY(MsgEnterEmbroideryMode)
};
// Does not say which mode that is; the receiver has to have remembered it.
class CMsgEnterPreviousRunMode final
    : public TMsg<CMsgEnterPreviousRunMode, eMsgEnterPreviousRunMode> {
  MSBI_MSG_BODY(MsgEnterPreviousRunMode)
};
class CMsgTerminateSystem final : public TMsg<CMsgTerminateSystem, eMsgTerminateSystem> {
  MSBI_MSG_BODY(MsgTerminateSystem)
};
class CMsgSewRewindToStart final : public TMsg<CMsgSewRewindToStart, eMsgSewRewindToStart> {
  MSBI_MSG_BODY(MsgSewRewindToStart)
};
class CMsgSewSaveStitchSettings final
    : public TMsg<CMsgSewSaveStitchSettings, eMsgSewSaveStitchSettings> {
  MSBI_MSG_BODY(MsgSewSaveStitchSettings)
};

// The reader or writer of a stored combination (an entry of a storage
// device's catalog), as the sewing processor takes it; the entry stays open
// while the message holds its reference, so until the receiver has handled it.
using TCombinationReaderPtr = SDDI::TCatalogReaderPtr;
using TCombinationWriterPtr = SDDI::TCatalogWriterPtr;

// Takes the reader by value and moves it in, so a caller that hands over its own pointer leaves
// the message as the holder of that reference.
class CMsgSewLoadNewCombination final
    : public TMsg<CMsgSewLoadNewCombination, eMsgSewLoadNewCombination> {
  MSBI_MSG_BODY(MsgSewLoadNewCombination)
  explicit CMsgSewLoadNewCombination(TCombinationReaderPtr reader) : reader_(std::move(reader)) {}
  // Returns a counted pointer of its own to the receiver, which can keep the entry open beyond the
  // life of the message by storing it.
  TCombinationReaderPtr getReader() const { return reader_; }

 private:
  TCombinationReaderPtr reader_;
};

// Loads a combination into the current one behind a given pattern. The index is passed on
// unchecked; the receiver has to compare it with the combination it holds at the time of handling,
// which may have changed since the sending.
class CMsgSewLoadAndInsertCombination final
    : public TMsg<CMsgSewLoadAndInsertCombination, eMsgSewLoadAndInsertCombination> {
  MSBI_MSG_BODY(MsgSewLoadAndInsertCombination)
  CMsgSewLoadAndInsertCombination(TCombinationReaderPtr reader, std::int32_t insertAfterIndex)
      : reader_(std::move(reader)), insertAfterIndex_(insertAfterIndex) {}
  TCombinationReaderPtr getReader() const { return reader_; }
  std::int32_t getInsertAfterIndex() const noexcept { return insertAfterIndex_; }
  // Shows the index only; the reader does not appear in the dump.
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override {
    return writer.writeCString("InsertAfterIndex: ").writeLong(insertAfterIndex_);
  }

 private:
  TCombinationReaderPtr reader_;
  std::int32_t insertAfterIndex_;
};

// Pairs a reader with the index of the pattern that gives way to the loaded combination. The index
// gets no range check here, as in the inserting message.
class CMsgSewLoadCombinationAndReplacePattern final
    : public TMsg<CMsgSewLoadCombinationAndReplacePattern, eMsgSewLoadCombinationAndReplacePattern> {
  MSBI_MSG_BODY(MsgSewLoadCombinationAndReplacePattern)
  CMsgSewLoadCombinationAndReplacePattern(TCombinationReaderPtr reader, std::int32_t replaceIndex)
      : reader_(std::move(reader)), replaceIndex_(replaceIndex) {}
  TCombinationReaderPtr getReader() const { return reader_; }
  std::int32_t getReplaceIndex() const noexcept { return replaceIndex_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override {
    return writer.writeCString("ReplaceIndex: ").writeLong(replaceIndex_);
  }

 private:
  TCombinationReaderPtr reader_;
  std::int32_t replaceIndex_;
};

// Carries its own copy of the combination (sharing the patterns), so the
// sender may go on changing or clearing its own.
class CMsgSewStitchSnapShot final : public TMsg<CMsgSewStitchSnapShot, eMsgSewStitchSnapShot> {
  MSBI_MSG_BODY(MsgSewStitchSnapShot)
  CMsgSewStitchSnapShot(const CSewCombinationStitches& combination, bool complete)
      : combination_(new CSewCombinationStitches), complete_(complete) {
    // Copies the list of patterns but not the patterns themselves. That is enough because
    // stretchPattern() puts a clone in place of a pattern before it scales it, so a later stretch
    // by the sender leaves the patterns seen here untouched.
    combination.copyTo(*combination_);
  }
  // Every caller gets the same combination, not a further copy, so a change made through this
  // pointer shows for all holders.
  TSewCombinationPtr getCombination() const { return combination_; }
  bool isComplete() const noexcept { return complete_; }

 private:
  TSewCombinationPtr combination_;
  bool complete_;
};

// The index counts from the combination as the sender saw it; two removals sent in a row need the
// second index adjusted for the first.
class CMsgSewRemovePatternFromCombination final
    : public TMsg<CMsgSewRemovePatternFromCombination, eMsgSewRemovePatternFromCombination> {
  MSBI_MSG_BODY(MsgSewRemovePatternFromCombination)
  explicit CMsgSewRemovePatternFromCombination(std::int32_t patternIndex)
      : patternIndex_(patternIndex) {}
  std::int32_t getPatternIndex() const noexcept { return patternIndex_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override {
    return writer.writeCString("PatternIndex: ").writeLong(patternIndex_);
  }

 private:
  std::int32_t patternIndex_;
};

// The saving counterpart of the load messages. The message keeps its reference to the writer, so
// the sender can drop its own right after the sending.
class CMsgSewSaveCombination final : public TMsg<CMsgSewSaveCombination, eMsgSewSaveCombination> {
  MSBI_MSG_BODY(MsgSewSaveCombination)
  explicit CMsgSewSaveCombination(TCombinationWriterPtr writer) : writer_(std::move(writer)) {}
  TCombinationWriterPtr getWriter() const { return writer_; }

 private:
  TCombinationWriterPtr writer_;
};

// The layers index the name table in dumpFields(), so eUser, being 1, prints "USER". A layer
// outside 0 to 2 is kept and sent on, and shows as "invalid layer!".
class CMsgSewResetStitchSettings final
    : public TMsg<CMsgSewResetStitchSettings, eMsgSewResetStitchSettings> {
  MSBI_MSG_BODY(MsgSewResetStitchSettings)
  enum ELayer : std::int32_t { eDefault = 0, eUser = 1, eTemp = 2 };
  // Without arguments: the TEMP layer, handed on with 1, which is what the
  // reset actions of the user interface send.
  explicit CMsgSewResetStitchSettings(std::int32_t layer = eTemp, std::int32_t secondValue = 1)
      : layer_(layer), secondValue_(secondValue) {}
  std::int32_t getLayer() const noexcept { return layer_; }
  std::int32_t getSecondValue() const noexcept { return secondValue_; }
  // Prints the layer but not the second value.
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  std::int32_t layer_;
  std::int32_t secondValue_;
};

// The state of one production test. The test is given as a sub mode code, since the dump finds its
// name through SYMI::getSubModeText(). The constructor order is test, enabled, status, which
// differs from the order of the members.
class CMsgPTStatus final : public TMsg<CMsgPTStatus, eMsgPTStatus> {
  MSBI_MSG_BODY(MsgPTStatus)
  enum EStatus : std::int32_t { eStatusNotYetDone = 0, eStatusPassed = 1, eStatusFailed = 2 };
  CMsgPTStatus(std::int32_t test, bool enabled, std::int32_t status)
      : enabled_(enabled), status_(status), test_(test) {}
  bool isEnabled() const noexcept { return enabled_; }
  std::int32_t getStatus() const noexcept { return status_; }
  std::int32_t getTest() const noexcept { return test_; }
  BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const override;

 private:
  bool enabled_;
  std::int32_t status_;
  std::int32_t test_;
};

}  // namespace MSBI
