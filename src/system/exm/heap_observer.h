// The heap usage as an observable value: "HeapUsageKB", the counted
// allocation's usage and limit in KB and the share used, as text.
//
// It registers itself with the observables for its lifetime and is computed
// only when the observables are read, on the reading thread.
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/observables_admin.h"

namespace EXM {

class CHeapObserver final : public TCSI::IObservable {
 public:
  // `sourceHash` names the trace source the value belongs to.
  explicit CHeapObserver(std::uint32_t sourceHash);
  ~CHeapObserver() override;
  CHeapObserver(const CHeapObserver&) = delete;
  CHeapObserver& operator=(const CHeapObserver&) = delete;

  // Source hash, "HeapUsageKB", the text tag, the text.
  void writeTo(BTI::ITypedWriter& writer) override;

  // "<usage KB> / <limit KB> (<percent> %)"; a limit of 0 counts as 1.
  static std::string formatUsage(std::uint32_t limit, std::uint32_t usage);

 private:
  std::uint32_t sourceHash_;
};

}  // namespace EXM
