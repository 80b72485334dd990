// The edit commands that change the shape of the element tree: "reset"
// (another combination), "add element", "remove element", "transfer
// element" (move or copy to another owner) and "reverse element" (the order
// of a segment's actions).
//
// Steps. Action coordinates are steps relative to the action before, so
// adding or removing an action keeps the stitches after it in place: a new
// action splits the step at its position in two halves, and a removed
// action's step is carried into the next one. Transfer moves an element as
// it is, without compensation.
//
// References. Reference operands address elements by position, so adding and
// removing an element tell the combination which position moved; those
// passes run after the tree has changed, so when they fail the change stays
// and the command answers false.
#pragma once

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

class CElementPointer;

class CECreset final : public AEditCommandOf<CECreset> {
 public:
  CECreset();
  // "NewCombination", or a new combination of one pattern holding one empty
  // segment, becomes the result. An assertion failure without an element
  // factory.
  bool apply() override;
  // Nothing to restore: the editor never records a reset.
  bool undo() override { return true; }
  bool checkState() const override { return true; }
};

class CECaddElement final : public AEditCommandOf<CECaddElement> {
 public:
  CECaddElement();
  // An assertion failure without an element factory.
  bool apply() override;
  bool undo() override;
  bool checkState() const override;
};

class CECremoveElement final : public AEditCommandOf<CECremoveElement> {
 public:
  CECremoveElement();
  bool apply() override;
  bool undo() override;
  bool checkState() const override;
};

class CECtransferElement final : public AEditCommandOf<CECtransferElement> {
 public:
  CECtransferElement();
  bool apply() override;
  bool undo() override;
  bool checkState() const override;
};

class CECreverseElement final : public AEditCommandOf<CECreverseElement> {
 public:
  CECreverseElement();
  bool apply() override;
  // Reversing twice restores the order.
  bool undo() override { return apply(); }
  bool checkState() const override;
};

}  // namespace REZ
