// The row writer: the depths it gives the rows it appends, the order it keeps
// them in, and a window's own writer that its answers stay.
#include "ui/windows/builder/row_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace row_writer_test {
namespace {

using UICMirel1::builder::CRows;
using UICMirel1::builder::CRowWriter;
using UICMirel1::builder::EWidget;
using UICMirel1::builder::SWidget;

// A row told apart from the others by its x.
SWidget row(std::int16_t x, std::uint8_t claimedDepth = 0) { return {.depth = claimedDepth, .x = x}; }

struct SExpected {
  std::int16_t x;
  std::uint8_t depth;
};

void expectRows(const std::vector<SWidget>& rows, const std::vector<SExpected>& expected) {
  // A size mismatch leaves this helper at once, which keeps the loop from reading past the end of
  // the expected rows. The calling test still carries on.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].x, expected[i].x) << "row " << i;
    EXPECT_EQ(rows[i].depth, expected[i].depth) << "row " << i << " (x " << rows[i].x << ")";
  }
}

TEST(RowWriter, ARowTakesTheWritersDepthAndItsChildrenTheNextOne) {
  std::vector<SWidget> rows;
  const CRows page(rows, 3);
  // Adding a row returns a writer one level deeper and leaves the writer used as it was. Page
  // writes at 3, so panel writes at 4, and the writer returned for row 2 puts row 3 at 5. Row 4 is
  // back at 4 and row 5 at 3.
  const CRows panel = page.add(row(1));
  panel.add(row(2)).add(row(3));
  panel.add(row(4));
  page.add(row(5));
  expectRows(rows, {{1, 3}, {2, 4}, {3, 5}, {4, 4}, {5, 3}});
}

TEST(RowWriter, TheDepthARowClaimsIsReplacedByTheWriters) {
  std::vector<SWidget> rows;
  const CRows page(rows, 2);
  // The claims lie below, at and above the writer's depth of 2, and none of them survives.
  for (const std::uint8_t claimed : std::array<std::uint8_t, 3>{0, 2, 9}) page.add(row(7, claimed));
  expectRows(rows, {{7, 2}, {7, 2}, {7, 2}});
}

TEST(RowWriter, AWriterLevelsBelowAppendsNothingUntilItWrites) {
  std::vector<SWidget> rows;
  const CRows page(rows, 1);
  // Going down three levels from depth 1 gives 4, and without an argument the step is one level.
  const CRows deep = page.in(3);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(deep.depth(), 4);
  EXPECT_EQ(page.in().depth(), 2);
  deep.add(row(1));
  expectRows(rows, {{1, 4}});
  // Compared by address: the deeper writer appends to the same vector, not to a copy.
  EXPECT_EQ(&deep.rows(), &rows);
}

TEST(RowWriter, RowsKeepTheOrderTheyWereWrittenInWhateverWriterWroteThem) {
  std::vector<SWidget> rows;
  const CRows root(rows, 0);
  const CRows first = root.add(row(1));
  const CRows second = root.add(row(2));
  first.add(row(3));
  second.add(row(4));
  // Row 5 goes to the end of the shared vector, after row 4, although it is written through the
  // writer of row 1.
  first.add(row(5));
  expectRows(rows, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}});
}

// A window's writer with a word of its own: a container at x.
class CBoxRows : public CRowWriter<CBoxRows> {
 public:
  using CRowWriter::CRowWriter;
  // The result of add is again a CBoxRows one level deeper, so another box can follow directly.
  CBoxRows box(std::int16_t x) const { return add({.kind = EWidget::ePanel, .x = x}); }
};

TEST(RowWriter, AWindowsOwnWriterGetsItselfBackSoThatItsWordsChain) {
  // Checked at compile time, and the calls are never run. A base that returned its own type
  // instead of the derived one would lose box after the first add.
  static_assert(std::is_same_v<decltype(std::declval<const CBoxRows&>().add({})), CBoxRows>);
  static_assert(std::is_same_v<decltype(std::declval<const CBoxRows&>().in()), CBoxRows>);
  static_assert(std::is_same_v<decltype(std::declval<const CRows&>().add({})), CRows>);
  std::vector<SWidget> rows;
  const CBoxRows window(rows, 5);
  // Each link goes one level deeper, giving depths 5, 6, 7 and 8. The window itself stays at 5, so
  // two levels below it is 7.
  window.box(1).box(2).add(row(3)).box(4);
  window.in(2).box(6);
  expectRows(rows, {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {6, 7}});
}

}  // namespace
}  // namespace row_writer_test
