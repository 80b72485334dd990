// The kit's whole-degree sine and cosine: both scaled by 1024 and rounded,
// for any angle (negative and beyond a turn included), so that drawings with
// hands and needles need no floating point of their own.
#pragma once

namespace peg {

// sin and cos of the angle in degrees, each times 1024, rounded to the
// nearest integer; exact at the multiples of 90 degrees.
void pegSinCos(int degrees, int& sine, int& cosine) noexcept;

}  // namespace peg
