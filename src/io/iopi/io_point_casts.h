// From a registered point to the interface of its kind: each cast takes the
// point's `IIOPoint` (none allowed) and answers the typed interface, or none
// when the point is of another kind. A user treats none like a missing point.
#pragma once

#include "io/iopi/communication_channel.h"
#include "io/iopi/io_point.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/stepper.h"
#include "io/iopi/uart_device.h"

namespace IOPI {

class IExtendedStepper;

// Any point with a value range.
INumericIOPoint* castToNumericIOPoint(IIOPoint* point);
IDigitalInput* castToDigitalInput(IIOPoint* point);
IDigitalOutput* castToDigitalOutput(IIOPoint* point);
IAnalogInput* castToAnalogInput(IIOPoint* point);
IAnalogOutput* castToAnalogOutput(IIOPoint* point);
IMachinePosition* castToMachinePosition(IIOPoint* point);
// The point's delegate when it names one, else the point itself.
ISpeedMeasuring* castToSpeedMeasuring(IIOPoint* point);
IStepper* castToStepper(IIOPoint* point);
IExtendedStepper* castToExtendedStepper(IIOPoint* point);
IUartDevice* castToUartDevice(IIOPoint* point);
ICommunicationChannel* castToCommunicationChannel(IIOPoint* point);
IIicDevice* castToIicDevice(IIOPoint* point);
IWatchDog* castToWatchDog(IIOPoint* point);
IGraphicScreen* castToGraphicScreen(IIOPoint* point);
IHardwareTimer* castToHardwareTimer(IIOPoint* point);
ITouch* castToTouch(IIOPoint* point);
IAsyncSerialInputOutput* castToAsyncSerialInputOutput(IIOPoint* point);

}  // namespace IOPI
