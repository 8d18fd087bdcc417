// The faces of text carried from one writing direction into the other.
// Vertical writing draws Japanese text in "@" faces, which stand the
// glyphs upright in a vertical line; horizontal writing draws it in the
// faces without "@". Text that keeps the other direction's faces lies on
// its side.
#pragma once

#include "model/CEditNode.h"

namespace writing_direction_faces {

// Whether a character of the subtree outside formulas (line ends, points
// labels and question numbers included) has an "@" face, which only
// vertical writing gives.
bool HasVerticalFace(const CEditNode& node);

// Gives every such character of the subtree the face it takes in the
// direction. A default face of the character's category (text, digits,
// other ASCII) becomes that category's default for the direction, as a
// typed character takes it; any other face takes or drops its "@" as that
// default has it, or becomes the default when the system lists no such
// face. Formula faces are the same in both directions and stay.
void TurnFacesTo(CEditNode& node, BOOL vertical);

} // namespace writing_direction_faces
