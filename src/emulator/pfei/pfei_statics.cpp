#include "emulator/pfei/pfei_statics.h"

#include "emulator/pfei/item_messages.h"

namespace PFEI {

void buildStatics() {
  CMsgPFEItemInitialized::buildPoolAndChannel();
  CMsgPFEChangeItemValue::buildPoolAndChannel();
  CMsgPFEItemValueChanged::buildPoolAndChannel();
  CMsgPFESaveItemValues::buildPoolAndChannel();
  buildItemTables();
}

void registerMessages() {
  CMsgPFEChangeItemValue::registerCreator();
  CMsgPFESaveItemValues::registerCreator();
}

}  // namespace PFEI
