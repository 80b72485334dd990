// The EEPROM device. So far it is only installed and removed; the image on
// the file "EEPROM" and its contents come with the storage layer.
#pragma once

#include "storage/fsai/eeprom_device.h"

namespace PLA {

class CEepromDevice final : public FSAI::IEepromDevice {};

}  // namespace PLA
