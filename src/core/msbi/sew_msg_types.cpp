/*
 * Writes the payload of two messages as readable text, looking codes up in tables of names and
 * testing the range before each lookup.
 */
#include "core/msbi/sew_msg_types.h"

#include "system/symi/run_modes.h"

namespace MSBI {

BTI::ITypedWriter& CMsgSewResetStitchSettings::dumpFields(BTI::ITypedWriter& writer) const {
  static const char* const kLayers[] = {"DEFAULT", "USER", "TEMP"};
  writer.writeCString("Layer: ");
  return writer.writeCString(layer_ >= 0 && layer_ < 3 ? kLayers[layer_] : "invalid layer!");
}

BTI::ITypedWriter& CMsgPTStatus::dumpFields(BTI::ITypedWriter& writer) const {
  static const char* const kStatus[] = {"eStatusNotYetDone", "eStatusPassed", "eStatusFailed"};
  const char* test = SYMI::getSubModeText(test_);
  writer.writeCString("Test: ").writeCString(test != nullptr ? test : "");
  writer.writeCString("  Enabled: ").writeCString(enabled_ ? "True" : "False");
  writer.writeCString("  Status: ");
  // A status outside 0 to 2 leaves the label without a value; the test name may be empty likewise.
  if (status_ >= 0 && status_ < 3) writer.writeCString(kStatus[status_]);
  return writer;
}

}  // namespace MSBI
