#include "search/HeaderFormatCode.h"

#include "search/MdbController.h"

bool ReadHeaderFormatCode(CMdbControllerBase* db, int key, int& code)
{
    if (!db) {
        code = key;
        return true;
    }
    CString where;
    where.Format("WHERE M30MKEY=%d AND M30MSEQ=0", key);
    _RecordsetPtr rs;
    if (!db->OpenTable(rs, where, 30, 0, 1))
        return false;
    code = rs->GetRecordCount() == 0 ? key : static_cast<int>(rs->GetCollect("M30MSYU").ToLong());
    return true;
}
