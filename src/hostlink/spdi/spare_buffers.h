// The host link's spare message buffers: the room of a large message that
// has gone (a received message its user let go, a sent one confirmed) is kept
// for the next large one, so that a steady flow of large messages does not
// have every buffer made anew (and filled with zeros by the allocator) for
// each message.
//
// Only buffers of at least 16 KiB are kept, at most four, together at most
// 4 MiB; the others go as usual. A buffer taken has at least the room asked
// for; when none fits, the taker makes its own. It is taken empty, or, by a
// taker that writes over its bytes before it reads any, with the size and
// bytes it was given with: a string fills the bytes it grows by, and one that
// keeps its size is not filled again for each message it holds.
//
// Threads: any thread takes and gives (one lock).
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>

namespace SPDI {

class CSpareBuffers {
 public:
  static constexpr std::size_t kSmallestKept = std::size_t{16} << 10;
  static constexpr std::size_t kMaxKept = 4;
  static constexpr std::size_t kMaxKeptBytes = std::size_t{4} << 20;

  // The kept buffer with the least room of at least `size` bytes, emptied;
  // an empty string without room when none has enough.
  std::string take(std::size_t size);
  // The same buffer with its size and bytes as they were given.
  std::string takeWithBytes(std::size_t size);
  // Keeps the buffer's room when it is large enough and there is space for
  // it; otherwise it goes.
  void give(std::string&& bytes) noexcept;

  // The buffers kept now, and their room together.
  std::size_t getCount();
  std::size_t getKeptBytes();
  // Lets every kept buffer go.
  void clear() noexcept;

 private:
  std::mutex mutex_;
  std::array<std::string, kMaxKept> kept_;
  std::size_t count_ = 0;
  std::size_t keptBytes_ = 0;
};

// The process's spare buffers (never destroyed, so that a message let go
// late in the program's end still finds them).
CSpareBuffers& spareBuffers() noexcept;

}  // namespace SPDI
