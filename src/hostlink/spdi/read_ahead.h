// What a byte channel that reads ahead of the receives asked for offers the
// serial protocol's receiver: a look at the bytes it holds already, so that
// frames that have come whole are parsed where they lie (each payload copied
// once, into the message it joins) instead of each header and payload being
// received, and so copied, one at a time.
//
// Threads: the receiving side alone takes a view and consumes from it, while
// it has no receive pending. The bytes stay where they are, unchanged, until
// the receiving side consumes or receives again; a channel that closes
// meanwhile (on another thread) keeps them too, and ignores the consumption
// of a view taken before.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SPDI {

// Bytes read ahead, and the connection they were read on.
struct SReadAhead {
  const char* data = nullptr;
  std::size_t size = 0;
  std::uint32_t connection = 0;
};

class IReadAheadChannel {
 public:
  virtual ~IReadAheadChannel() = default;
  // The bytes read ahead and not yet taken; none while the channel is not
  // connected or a receive is pending.
  virtual SReadAhead peekReadAhead() = 0;
  // The first `count` bytes of the view (at most its size) are taken, as a
  // receive of them would have taken them; nothing when the connection the
  // view was taken on has ended.
  virtual void consumeReadAhead(const SReadAhead& view, std::size_t count) = 0;
};

}  // namespace SPDI
