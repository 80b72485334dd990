#include "parameters/pari/pari_statics.h"

#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/pari_trace.h"
#include "parameters/pari/variant.h"

namespace PARI {

void buildStatics() {
  CMsgPARSaveParameterSettings::buildPoolAndChannel();
  CMsgPARClearParameterLayer::buildPoolAndChannel();
  CMsgPARChangeParameter::buildPoolAndChannel();
  CMsgPARResetParameterToFactory::buildPoolAndChannel();
  CMsgPARParameterChanged::buildPoolAndChannel();
  (void)CParameter::getPool();
  (void)CVariant::getPool();
  (void)CParameterAdditionalData::getPool();
  (void)CLinkNode::getPool();
  (void)CRwParamSet::getPool();
  (void)CReadParamSet::getPool();
  (void)traceSource();
  buildMessageTables();
}

}  // namespace PARI
