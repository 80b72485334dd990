// Measures the counted heap that the statics of the core take on this
// platform: the count-holder pool (built by the first counted pointer) and the
// container node pools, with the block sizes and headers of a 64-bit build.
#include <cstdio>
#include <string>

#include "core/mmu/container_pool_collection.h"
#include "core/mmu/count_holder.h"
#include "core/mmu/generic_rc_ptr.h"
#include "core/osswin32/global_allocation.h"

int main() {
  using OSSWin32::getBytesInUse;
  const std::uint32_t start = getBytesInUse();
  { MMU::CGenericRcPtr<std::string> first; }
  const std::uint32_t holders = getBytesInUse() - start;
  MMU::CContainerPoolCollection::create();
  const std::uint32_t containers = getBytesInUse() - start - holders;
  std::printf("sizeof(CCountHolder)          %zu bytes\n", sizeof(MMU::CCountHolder));
  std::printf("count-holder pool (5000)      %u bytes counted\n", holders);
  std::printf("container node pools (3x1000) %u bytes counted\n", containers);
  std::printf("block header                  %zu bytes per block (not counted)\n",
              OSSWin32::kBlockHeaderSize);
  std::printf("total                         %u bytes counted\n", holders + containers);
  MMU::CContainerPoolCollection::destroy();
  return 0;
}
