// The picture both document writers give an embedded object: the picture
// stored with it, or, when the object has none, the crossed frame the
// editor draws in its place, at the object's size, so that the object
// keeps its room in the document.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

#include <vector>

class CEditNode;

struct ObjectPicture {
    std::vector<BYTE> dib; // a packed bitmap; empty for a blank object
    bool placeholder = false;
};

ObjectPicture PictureOfObject(const CEditNode& object);

// A packed 24-bit bitmap of width x height (hundredths of a millimetre)
// at 96 dots per inch: white, a black frame and its two diagonals.
std::vector<BYTE> CrossedFrameDib(LONG width, LONG height);

// The line that names an object written as its placeholder.
CString MissingObjectPictureMessage(const CEditNode& object);
