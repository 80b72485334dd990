#include "io/iopi/iopi_statics.h"

#include "io/iopi/current_table_strategies.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/iopi_trace.h"
#include "io/iopi/ramp_strategies.h"
#include "io/iopi/stepper_ramp_strategy.h"
#include "io/iopi/stepper_timing_msg.h"
#include "io/iopi/uart_script_cmds.h"
#include "serialization/seri/global_factory.h"

namespace IOPI {
namespace {

template <class T>
void registerStrategy() {
  SERI::CGlobalFactory::getInstance().registerClass<T>();
}

}  // namespace

void registerRampStrategies() {
  static const bool registered = [] {
    registerStrategy<CStepperRampStrategyRoot>();
    registerStrategy<CStepperRampStrategyProxy>();
    registerStrategy<CStepperRampStrategySimpleRamp>();
    registerStrategy<CStepperRampStrategySimpleRampInvertedDirection>();
    registerStrategy<CStepperRampStrategyCalculatedRamp>();
    registerStrategy<CStepperRampStrategyRepeatableRamp>();
    registerStrategy<CStepperRampStrategyStepRange>();
    registerStrategy<CStepperRampStrategyBestSpeed>();
    registerStrategy<CStepperRampStrategyAsLateAsPossible>();
    registerStrategy<CStepperRampStrategyDelay>();
    registerStrategy<CStepperRampStrategyUseStepDivisor>();
    registerStrategy<CStepperRampStrategyUseCurrentTable>();
    registerStrategy<CStepperRampStrategyUseCurrentTableItemIndex>();
    registerStrategy<CStepperRampStrategySetCurrentTable>();
    registerStrategy<CStepperRampStrategySetCurrentTableOM2>();
    registerStrategy<CStepperRampStrategySetCalculatedCurrentTable>();
    registerStrategy<CStepperRampStrategySetPatternTableQuira>();
    return true;
  }();
  (void)registered;
}

void buildStatics() {
  (void)evIOPIOnStepperMotorInterrupt::getPool();
  (void)evIOPINewOrder::getPool();
  (void)evIOPIOrderSent::getPool();
  (void)evIOPIBufferReleased::getPool();
  (void)evIOPIConnected::getPool();
  (void)evIOPIDisconnected::getPool();
  (void)evIOPIReceived::getPool();
  (void)evIOPIUARTReceived::getPool();
  (void)evIOPIOnInterrupt::getPool();
  (void)evIOPIUartDataSent::getPool();
  (void)evIOPIUartDataReceived::getPool();
  (void)evIOPITest123::getPool();
  (void)getTraceSource();
  CMsgIOPStepperTiming::buildPoolAndChannel();
  CMsgIOPBobbinRecognition::buildPoolAndChannel();
  (void)CCmdIOPUartWriteAsciiString::getTraceSource();
  (void)CCmdIOPUartReadNumericValue::getTraceSource();
  (void)CCmdIOPUartReadAndAnalyseThreadTension::getTraceSource();
  registerRampStrategies();
}

}  // namespace IOPI
