// The edit commands that change an element's properties and where a segment
// takes its geometry from: "add property" and "remove property" put a
// parameter into, or take it out of, the one selected element's own
// parameter set; "add reference" and "remove reference" set or clear one of
// the selected segment's references.
//
// Properties. Undo restores the element's own parameter set as it was: the
// parameter that was in it under the id, or none. A segment also answers a
// property through a reference property; that parameter belongs to the
// referenced element and stays where it is, so it is never recorded as the
// segment's own.
//
// References. A segment has three geometry references, named "Offset X",
// "Extent X" and "Extent Y", which take any operand, and reference
// properties keyed by parameter id, which take property operands only; for
// those the operand's parameter names the property, and "ReferenceName" is a
// key of the parameter catalogue.
//
// Every change clears the changed element's processed flag; a command that
// finds nothing to change (a property or reference that was not there)
// leaves the flag as it is.
#pragma once

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

class CECaddProperty final : public AEditCommandOf<CECaddProperty> {
 public:
  CECaddProperty();
  // No "SelectedProperty": false without a report.
  bool apply() override;
  // False without a report when the context does not suit.
  bool undo() override;
  // One selected element, of any level.
  bool checkState() const override;
};

class CECremoveProperty final : public AEditCommandOf<CECremoveProperty> {
 public:
  CECremoveProperty();
  bool apply() override;
  // False without a report when the context does not suit.
  bool undo() override;
  bool checkState() const override;
};

class CECaddReference final : public AEditCommandOf<CECaddReference> {
 public:
  CECaddReference();
  bool apply() override;
  // A reference that was not there before cannot be restored: its undo is
  // refused and the new reference stays.
  bool undo() override;
  // One selected segment.
  bool checkState() const override;
};

class CECremoveReference final : public AEditCommandOf<CECremoveReference> {
 public:
  CECremoveReference();
  bool apply() override;
  bool undo() override;
  bool checkState() const override;
};

}  // namespace REZ
