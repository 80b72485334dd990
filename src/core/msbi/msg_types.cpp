/*
 * Gives the first series of bus messages the code that does not fit in their header: the text
 * dumps of their payloads and the numbering of message boxes. Codes become names through a table
 * lookup that answers a fallback for values outside the table, so a dump can show a message with
 * any code. The box constructors draw ids from counters shared by the whole program, which is why
 * those are atomic.
 */
#include "core/msbi/msg_types.h"

#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"
#include "system/symi/run_modes.h"

namespace MSBI {

// Constructors and destructor stand here because the header only forward-declares the two classes
// the references point to.
CMsgEbyLoadStitchData::CMsgEbyLoadStitchData() = default;
CMsgEbyLoadStitchData::CMsgEbyLoadStitchData(const SDDI::TCatalogReaderPtr& reader,
                                             const SDDI::TCatalogEntryPtr& entry)
    : reader_(reader), entry_(entry) {}
CMsgEbyLoadStitchData::~CMsgEbyLoadStitchData() = default;

namespace {

// The text of a code from a table, or the fallback outside it.
template <std::size_t N>
const char* codeText(const char* const (&texts)[N], std::int32_t code, const char* fallback) {
  // The sign is tested before the cast, as -1 would otherwise turn into a huge index. With three
  // texts, code 2 gives the last one and code 3 the fallback.
  return code >= 0 && static_cast<std::size_t>(code) < N ? texts[code] : fallback;
}

// Raised before use, so the first box of each constructor gets id 1.
std::atomic<std::int32_t> gKindBoxCounter{0};
std::atomic<std::int32_t> gPlainBoxCounter{0};

}  // namespace

BTI::ITypedWriter& CMsgSrcCommand::dumpFields(BTI::ITypedWriter& writer) const {
  static const char* const kTexts[] = {"eStart", "eStep", "eStop"};
  return writer.writeCString(codeText(kTexts, command_, "invalid command"));
}

BTI::ITypedWriter& CMsgSrcResponse::dumpFields(BTI::ITypedWriter& writer) const {
  static const char* const kTexts[] = {"eTestNotYetStarted", "eTestRunning", "eTestStepping",
                                       "eTestPassed", "eTestFailed"};
  return writer.writeCString(codeText(kTexts, response_, "invalid response!"));
}

template <class Derived, std::int32_t Id>
BTI::ITypedWriter& TMsgWithSubMode<Derived, Id>::dumpFields(BTI::ITypedWriter& writer) const {
  // Senders give only sub modes of the table; an unknown one shows no name.
  const char* name = SYMI::getSubModeText(subMode_);
  return writer.writeCString(" SubMode: ").writeCString(name != nullptr ? name : "");
}

// The template body is visible in this source file only; these lines generate it for the four
// messages that use it.
template class TMsgWithSubMode<CMsgEnterSetupMode, eMsgEnterSetupMode>;
template class TMsgWithSubMode<CMsgEnterServiceMode, eMsgEnterServiceMode>;
template class TMsgWithSubMode<CMsgEnterProductionTestMode, eMsgEnterProductionTestMode>;
template class TMsgWithSubMode<CMsgEnterStitchRegulatorMode, eMsgEnterStitchRegulatorMode>;

BTI::ITypedWriter& CMsgAllowChangeRunMode::dumpFields(BTI::ITypedWriter& writer) const {
  return writer.writeCString(allowed_ ? "Allowed" : "NOT Allowed");
}

BTI::ITypedWriter& CMsgPTUserConfirmed::dumpFields(BTI::ITypedWriter& writer) const {
  static const char* const kTexts[] = {"eConfirmedOK", "eConfirmedCancelled"};
  writer.writeCString(" Confirmation: ");
  return writer.writeCString(codeText(kTexts, confirmation_, ""));
}

CMsgUIMessageBox::CMsgUIMessageBox(std::int32_t kind, const std::string& text,
                                   std::int32_t& idOut, const std::string& textId)
    : kind_(kind), id_(++gKindBoxCounter), text_(text), textId_(textId) {
  // The caller learns the id before the message is sent and can match a later
  // CMsgUIMessageBoxResult to it.
  idOut = id_;
}

CMsgUIMessageBox::CMsgUIMessageBox(const std::string& text, const std::string& textId)
    : kind_(0), id_(++gPlainBoxCounter), text_(text), textId_(textId) {}

}  // namespace MSBI
