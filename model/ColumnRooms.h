// ColumnRooms: what the root knows of the columns a paragraph runs on into
// and the paragraph does not: the height each leaves for text. A page that
// shows a name box shortens every column of its page by the box, so a
// paragraph that runs on from one column into the next breaks its later
// boxes to fit the column each will stand in.
#pragma once

#include "platform/WinTypes.h"

class ColumnRooms {
public:
    // The height for text of the column `later` columns after the one the
    // paragraph starts in (later >= 1), from the column's top.
    virtual LONG RoomOfLaterColumn(int later) const = 0;

protected:
    ~ColumnRooms() = default;
};
