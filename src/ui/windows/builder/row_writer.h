// The one way a window writes its widget rows at run time: a writer stands
// for a depth of the window's tree and appends a row there, answering the
// writer of the new row's children, so that a page reads as the nesting it
// builds and no row carries a depth worked out by hand.
//
// A window that has words of its own for the rows it writes often (a deck
// that counts its cards, the standard escape button) derives its writer from
// `CRowWriter<ItsWriter>`: every writer it is handed back is then its own,
// its words included. A window without such words uses `CRows`.
//
// Threads: none; the rows are written and read on the screen window thread.
// A writer only refers to the rows; they must outlive it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::builder {

template <class TWriter = void>
class CRowWriter {
  // The writer a call answers: the window's own, or this one.
  using Writer = std::conditional_t<std::is_void_v<TWriter>, CRowWriter, TWriter>;

 public:
  CRowWriter(std::vector<SWidget>& rows, std::uint8_t depth) noexcept : rows_(&rows), depth_(depth) {}

  // Appends the row at this writer's depth (whatever depth it held) and
  // answers the writer of its children.
  Writer add(SWidget row) const {
    row.depth = depth_;
    rows_->push_back(row);
    return in();
  }
  // The writer the given number of levels below this one.
  Writer in(std::uint8_t levels = 1) const noexcept {
    return Writer(*rows_, static_cast<std::uint8_t>(depth_ + levels));
  }
  std::vector<SWidget>& rows() const noexcept { return *rows_; }
  std::uint8_t depth() const noexcept { return depth_; }

 private:
  std::vector<SWidget>* rows_;
  std::uint8_t depth_;
};

// The writer of a window without words of its own.
using CRows = CRowWriter<>;

}  // namespace UICMirel1::builder
