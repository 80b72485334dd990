// The process-wide length-measurement updater, which records measured fabric
// lengths into the segment being sewn. The sewing controller creates it when
// it is built and deletes it when it goes.
//
// Until stitch execution is built its requests only record in the execution
// journal (swc_execution_journal.h).
#pragma once

#include "parameters/pari/parameter.h"

namespace oxf {
class OMThread;
}  // namespace oxf

namespace SWC {

class CSwcLMSUpdater final {
 public:
  CSwcLMSUpdater(const CSwcLMSUpdater&) = delete;
  CSwcLMSUpdater& operator=(const CSwcLMSUpdater&) = delete;

  // Creates the instance on the thread when none exists.
  static void createInstance(oxf::OMThread* thread);
  // Deletes the instance when one exists.
  static void deleteInstance();
  // The instance; none is an assertion failure.
  static CSwcLMSUpdater* getInstance();
  static bool hasInstance();

  void activate();
  void deactivate();
  void enterRecordableSegment();
  void exitRecordableSegment();
  void requestUpdateLMSValue(const PARI::TParameterConstPtr& delta);

  oxf::OMThread* getThread() const { return myThread; }

 private:
  explicit CSwcLMSUpdater(oxf::OMThread* thread) : myThread(thread) {}
  ~CSwcLMSUpdater() = default;

  oxf::OMThread* myThread;
};

}  // namespace SWC
