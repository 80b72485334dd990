// The conversion tables' classes, entered with the global factory while the
// program starts so that configurations can hold them.
#pragma once

namespace PDU {

// Creators of "CStepTable", "CStepTableRow", "CAdjustmentTable" and
// "CAdjustmentTableEntry", once however often it is called.
void registerTypes();

}  // namespace PDU
