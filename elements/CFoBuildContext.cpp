#include "elements/CFoBuildContext.h"

void CFoBuildContext::Clear()
{
    nSp = nImg = nMath = nObject = 0;
    nDno = nNo = nKan = nRuby = 0;
    nCyukai = nKasen = nGai = nKaipage = 0;
}
