#include "designs/uepi/iterators.h"

#include "system/tcsi/assertion.h"

namespace UEPI {

void IRCIterator::release() {
  TCSI::assertThat(refCount_ > 0, "uepi/defaultconfig/irciterator");
  if (--refCount_ == 0) deleteThis();
}

}  // namespace UEPI
