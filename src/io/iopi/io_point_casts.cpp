#include "io/iopi/io_point_casts.h"

#include "io/iopi/stepper.h"

namespace IOPI {

INumericIOPoint* castToNumericIOPoint(IIOPoint* point) {
  return dynamic_cast<INumericIOPoint*>(point);
}
IDigitalInput* castToDigitalInput(IIOPoint* point) { return dynamic_cast<IDigitalInput*>(point); }
IDigitalOutput* castToDigitalOutput(IIOPoint* point) { return dynamic_cast<IDigitalOutput*>(point); }
IAnalogInput* castToAnalogInput(IIOPoint* point) { return dynamic_cast<IAnalogInput*>(point); }
IAnalogOutput* castToAnalogOutput(IIOPoint* point) { return dynamic_cast<IAnalogOutput*>(point); }
IMachinePosition* castToMachinePosition(IIOPoint* point) {
  return dynamic_cast<IMachinePosition*>(point);
}

ISpeedMeasuring* castToSpeedMeasuring(IIOPoint* point) {
  ISpeedMeasuring* const measuring = dynamic_cast<ISpeedMeasuring*>(point);
  if (measuring == nullptr) return nullptr;
  ISpeedMeasuring* const delegate = measuring->getDelegate();
  return delegate != nullptr ? delegate : measuring;
}

IStepper* castToStepper(IIOPoint* point) { return dynamic_cast<IStepper*>(point); }
IExtendedStepper* castToExtendedStepper(IIOPoint* point) {
  return dynamic_cast<IExtendedStepper*>(point);
}
IUartDevice* castToUartDevice(IIOPoint* point) { return dynamic_cast<IUartDevice*>(point); }
ICommunicationChannel* castToCommunicationChannel(IIOPoint* point) {
  return dynamic_cast<ICommunicationChannel*>(point);
}
IIicDevice* castToIicDevice(IIOPoint* point) { return dynamic_cast<IIicDevice*>(point); }
IWatchDog* castToWatchDog(IIOPoint* point) { return dynamic_cast<IWatchDog*>(point); }
IGraphicScreen* castToGraphicScreen(IIOPoint* point) { return dynamic_cast<IGraphicScreen*>(point); }
IHardwareTimer* castToHardwareTimer(IIOPoint* point) { return dynamic_cast<IHardwareTimer*>(point); }
ITouch* castToTouch(IIOPoint* point) { return dynamic_cast<ITouch*>(point); }
IAsyncSerialInputOutput* castToAsyncSerialInputOutput(IIOPoint* point) {
  return dynamic_cast<IAsyncSerialInputOutput*>(point);
}

}  // namespace IOPI
