// The question identity (CMondaiInfo) that every paragraph carries: read
// and written only through these two functions.
//
// The paragraph class has no field for the record yet, so the record rides
// in the paragraph's attribute map under one private name, as the nine
// values and the record kind in decimal. That keeps it with the paragraph
// object for the paragraph's whole life (undo and redo move the object, not
// a copy) and, like the record itself, out of the archive form. A paragraph
// that never received a record answers a new one of kind 1 (unregistered).
#pragma once

#include "model/CMondaiInfo.h"

class CEditSentence;

CMondaiInfo GetParagraphIdentity(const CEditSentence& paragraph);
void SetParagraphIdentity(CEditSentence& paragraph, const CMondaiInfo& info);
