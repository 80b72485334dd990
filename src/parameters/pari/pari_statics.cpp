#include "parameters/pari/pari_statics.h"

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace PARI {

void buildStatics() {
  (void)CParameter::getPool();
  (void)CVariant::getPool();
}

}  // namespace PARI
