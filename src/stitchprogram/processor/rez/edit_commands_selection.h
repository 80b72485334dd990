// The edit commands that choose what is selected and how an element is
// named: "select element" and "select indexed element" compute a new
// selection, "set element id" and "set element title" rename the one
// selected element.
//
// Selecting. A select command changes no element: it answers its result as
// "NewSelection", which the element tree editor takes over after a
// successful apply. A selection holds elements of one level only: an element
// of another level than the first selected one is left out, never an error.
// The editor records no select command, so their undo only answers whether
// the command could run.
//
// Renaming. Ids and titles do not change stitches, so the renaming commands
// leave every element's processed flag as it is. An id is 16 bits wide:
// only the low 16 bits of "NewId" are kept.
#pragma once

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

class CECselectElement final : public AEditCommandOf<CECselectElement> {
 public:
  CECselectElement();
  // By "Mode": "set" (the vector plus the element), "toggle" (each of them
  // leaves the selection when it is in it, else joins it) or "fill" (the
  // siblings from the first selected element to "SelectElement", both
  // included).
  bool apply() override;
  bool undo() override { return canUndo(); }
  bool checkState() const override;
};

class CECselectIndexedElement final : public AEditCommandOf<CECselectIndexedElement> {
 public:
  CECselectIndexedElement();
  // The element that the three indexes address (-1 ends the address); an
  // address of nothing answers false without a report.
  bool apply() override;
  bool undo() override { return canUndo(); }
  bool checkState() const override;
};

class CECsetElementId final : public AEditCommandOf<CECsetElementId> {
 public:
  CECsetElementId();
  bool apply() override;
  bool undo() override;
  // One selected combination or pattern: the levels that carry an id.
  bool checkState() const override;
};

class CECsetElementTitle final : public AEditCommandOf<CECsetElementTitle> {
 public:
  CECsetElementTitle();
  bool apply() override;
  bool undo() override;
  // One selected combination, pattern or segment: actions have a fixed
  // title.
  bool checkState() const override;
};

}  // namespace REZ
