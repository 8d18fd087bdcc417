// The size a picture of a print file takes on paper, the same in every
// route that reads a print file: the editor's open and print, the headless
// Word and Ichitaro conversions and the HTML export.
#pragma once

#include "platform/Gdi.h"

// fromPixels: the picture's pixels at 96 dpi in hundredths of a millimetre
// (0 when its file cannot be read); stored: the width and height its
// fo:external-graphic gives (0 when it gives none). A print file stores
// sizes in whole millimetres cut short, so a stored size that is the pixel
// size cut to whole millimetres stands for the pixel size itself; any other
// stored length replaces the pixel size.
SIZE PictureSizeOnPaper(SIZE fromPixels, SIZE stored);
