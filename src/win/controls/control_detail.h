// Shared pieces of the control framework's files. Not part of the public
// interface.
#pragma once

#include "win/controls/control.h"

namespace orv::win::detail {

// ---- the pointer and the hints (control_hover.cpp)

// Makes c the control the pointer is over: the old control's leave chain
// and then c's enter chain are raised, and the hint timing starts over.
void SetHover(Control* c);
// When c is the control the pointer is over, forgets it without raising
// anything (c or its window is going away).
void DropHover(const Control* c);
// Hides the hint if one is showing.
void HideHint();
// Stops the hint of c from showing (c is going away).
void ForgetHint(Control* c);

} // namespace orv::win::detail
