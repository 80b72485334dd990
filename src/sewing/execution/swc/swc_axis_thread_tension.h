// Thread tension: works out the machine's thread tension (VYX_THREAD_TENSION,
// 0 to 1) of a stitch from the pattern's tension, the shift offset and the
// emphasis that the thread-tension strategies set, and the offsets of the
// pattern and of the combination; with mapping on, the pattern's range is
// mapped onto the machine parameter's range. The value goes out as a
// parameter-change request, and only when it differs from the last one sent
// by 0.01 or more. An explicit tension (`doMove` with a value) is sent as
// it is.
//
// Until the pattern's tension is handed to the axis (the thread-tension
// out-operation hears the current element's scope, the handlers set it), a
// move starts from the current element's own tension: a combination can
// start, and fetch its first stitch, while no out-operation hears the
// processor (a load taken just after a change of run mode unregistered
// them), and a move from the value not yet handed would send a tension of 0.
//
// Values outside 0 to 1 are forced into it with a warning; values below
// 0.01 are sent with an error line. An empty pattern range gives the
// machine minimum, with an error line.
#pragma once

#include "parameters/pari/param_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisThreadTension final : public CSwcLogicalAxis,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CSwcAxisThreadTension();

  void doMove(float value) override;
  void doMove() override;
  bool readActualValue(float& value) override;
  void getEmphasis(float& value) override { value = myThreadTensionEmphasisFactor; }
  void getLastValue(float& value) override { value = myLastSentThreadTension; }
  float getMyLastThreadTension() override { return myLastThreadTension; }
  float getMyParamPtrThreadTension() override { return myThreadTension; }
  void setMyThreadTension(float value) override { myThreadTension = value; }
  bool isAvailable() override;
  void reset() override;
  void setEmphasis(float factor) override;
  void setMyThreadTensionValue(float value) override;
  void setOffset(float offset) override;
  // The shift that the strategies set last.
  float getOffset() const noexcept { return myThreadTensionShiftOffset; }

  // The tension of the current stitch, as sent before it is forced into 0
  // to 1; false without a processor or a pattern tension.
  bool getVyxThreadTension(float& value);
  // Sends the value unless it is within 0.01 of the last one sent; answers
  // whether it sent.
  bool sendThreadTension(float value);

 private:
  float myLastThreadTension = -1.0F;
  float myActualThreadTension = 0.0F;
  float myLastSentThreadTension = -1.0F;
  float myThreadTension = -1.0F;
  float myThreadTensionEmphasisFactor = 1.0F;
  float myThreadTensionShiftOffset = 0.0F;
  float myThreadTensionValue = 0.0F;
  // Whether a pattern's tension was handed over (setMyThreadTensionValue).
  bool myThreadTensionValueIsHanded = false;
};

}  // namespace SWC
