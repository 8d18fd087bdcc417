// The font of the input method's composition window at a caret: the
// caret's font in device units, turned with the line in vertical writing.
// An external-character face has no readable glyphs for the composition,
// so the default text face of the writing direction stands in for it.
#pragma once

#include "platform/Gdi.h"

class CEditMapper;

LOGFONTA CompositionFontAt(const LOGFONTA& caretFont, const CEditMapper& mapper);
