// CFloatSideRecord: the side record of a floating block (the same two
// integers as the fo:float element's): an integer carried with it and the
// side, 0 none, 1 left, 2 right. The floating block class inherits it; the
// line layout of the containers reads the side through it.
#pragma once

#include "platform/WinTypes.h"

class CFloatSideRecord {
public:
    static constexpr DWORD kArchiveSize = 8;

    virtual ~CFloatSideRecord() = default;

    LONG m_nFloatReserved = 0;
    LONG m_nFloatSide = 0; // 0 none, 1 left, 2 right
};
