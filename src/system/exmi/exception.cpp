/*
 * Implements the exceptions' shared lifetime, the lookup between type ids and names, and the
 * second half of the double dispatch. An exception lives by its reference count and deletes itself
 * when the last holder releases it. A handler that receives one as a plain IException calls
 * dispatchTo, which leads back to the handler's operation for that class. The name table is
 * constant and sorted by name, so a row number is not a type id.
 */
#include "system/exmi/exception.h"

#include <cstring>

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace EXMI {

namespace {

constexpr const char* kSource = "exmi/defaultconfig/iexception";

// Row and id are independent numbers: row 0 holds id 13, and id 0 stands in row 18.
struct CExceptionRow {
  std::int32_t id;
  const char* name;
};

// Sorted by the bytes of the names: getRowByName searches it binarily.
constexpr CExceptionRow kRows[32] = {
    {13, "EMM_Busy"},
    {14, "EMM_HwError"},
    {12, "EMM_NotAvailable"},
    {18, "MDC_NotReachable"},
    {17, "PDC_TouchOutOfRange"},
    {16, "SWC_UnavailableXAxis"},
    {15, "SWC_UnsuportedFunction"},
    {1, "VYX_Abort"},
    {8, "VYX_ConditionViolation"},
    {27, "VYX_CurrentOverload"},
    {30, "VYX_DataCatalogError"},
    {3, "VYX_DataError"},
    {24, "VYX_DataFormatError"},
    {23, "VYX_DataNotFound"},
    {5, "VYX_EbyError"},
    {22, "VYX_GoniometryFailure"},
    {2, "VYX_HwError"},
    {25, "VYX_IllegalSimultaneousMove"},
    {0, "VYX_Info"},
    {6, "VYX_KlvError"},
    {31, "VYX_LowMemory"},
    {28, "VYX_MainDriveBlocked"},
    {10, "VYX_MemoryPoolEmpty"},
    {11, "VYX_MemoryPoolLow"},
    {9, "VYX_OutOfMemory"},
    {21, "VYX_PositioningSpeedNotReached"},
    {7, "VYX_RezError"},
    {29, "VYX_SerialBufferOverflow"},
    {4, "VYX_SewError"},
    {19, "VYX_ThreadBreak"},
    {20, "VYX_ThreadRunOut"},
    {26, "VYX_ThreadWatchdogDeadlineMissed"},
};

}  // namespace

// The count starts at 0, so a new exception belongs to nobody until someone adds a reference. The
// first addRef brings it to 1, and the matching release back to 0 deletes it.
IException::IException(std::int32_t typeId, std::string text, std::int32_t severity)
    : typeId_(typeId), text_(std::move(text)), severity_(severity) {}

// Catches an exception destroyed directly while some holder still counts on it.
IException::~IException() { TCSI::assertThat(refCount_ == 0, kSource); }

void IException::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

// The decision to delete rests on the value the locked decrement returns, not on a second read of
// the count, so of two threads releasing together just one sees 0. A caller must not touch the
// exception after its own release.
void IException::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

// Searches linearly because the table is ordered by name, not by id. The result is never null: an
// unknown id gives "UNDEF", so the caller can print it unchecked.
const char* CExceptionInfo::getNameById(std::int32_t id) {
  for (const CExceptionRow& row : kRows) {
    if (row.id == id) return row.name;
  }
  return "UNDEF";
}

// Takes a position in the sorted table, as getRowByName returns it; its -1 for an absent name ends
// up as "UNDEF" here.
const char* CExceptionInfo::getNameByRow(std::int32_t row) {
  return row >= 0 && row < getRowCount() ? kRows[row].name : "UNDEF";
}

// The match is exact and case-sensitive. "VYX_Info" is found by probing rows 15, 23, 19, 17 and
// 18. A new row must go in at its sorted place, or the search can miss names that are present.
std::int32_t CExceptionInfo::getRowByName(const char* name) {
  if (name == nullptr) return -1;
  // The indices must be signed: for a name sorting before row 0, high drops to -1, which ends the
  // loop.
  std::int16_t low = 0;
  std::int16_t high = static_cast<std::int16_t>(getRowCount() - 1);
  while (low <= high) {
    const auto mid = static_cast<std::int16_t>((low + high) / 2);
    const int order = std::strcmp(kRows[mid].name, name);
    if (order == 0) return mid;
    if (order < 0) {
      low = static_cast<std::int16_t>(mid + 1);
    } else {
      high = static_cast<std::int16_t>(mid - 1);
    }
  }
  return -1;
}

// The class decides the operation, not the type id: a CVYX_Info made with type id 5 still arrives
// here. A handler that does not override the operation gets its generic handleException instead.
void CVYX_Info::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_Info(*this);
}

void CVYX_Abort::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  // The handler receives the base type, so it must cast to CVYX_Abort to read the code and
  // location.
  handler->handleVYX_Abort(*this);
}

void CVYX_OutOfMemory::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_OutOfMemory(*this);
}

void CVYX_LowMemory::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_LowMemory(*this);
}

void CVYX_MemoryPoolEmpty::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_MemoryPoolEmpty(*this);
}

void CVYX_MemoryPoolLow::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  // The text is just "Memory Pool low"; the pool's name and free count are reached only through
  // the concrete class.
  handler->handleVYX_MemoryPoolLow(*this);
}

void CVYX_DataNotFound::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_DataNotFound(*this);
}

void CVYX_HwError::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_HwError(*this);
}

void CVYX_DataError::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_DataError(*this);
}

void CSWC_UnsuportedFunction::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleSWC_UnsuportedFunction(*this);
}

void CMDC_NotReachable::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleMDC_NotReachable(*this);
}

void CVYX_ThreadWatchdogDeadlineMissed::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_ThreadWatchdogDeadlineMissed(*this);
}

void CVYX_SerialBufferOverflow::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_SerialBufferOverflow(*this);
}

void CVYX_ThreadBreak::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_ThreadBreak(*this);
}

void CVYX_ThreadRunOut::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_ThreadRunOut(*this);
}

void CVYX_MainDriveBlocked::dispatchTo(IExceptionHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  handler->handleVYX_MainDriveBlocked(*this);
}

}  // namespace EXMI
