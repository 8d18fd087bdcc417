#include "search/SelectQuestionRecords.h"

CString WDS_DATA_SELECTQUESTION_KEY::ToText() const
{
    CString text;
    text.Format("%08d%05d", key, sequence);
    return text;
}

void WDS_DATA_SELECTQUESTION_KEY::FromNumber(double number)
{
    key = static_cast<int>(number * 0.00001);
    sequence = static_cast<int>(number - key * 100000.0);
}
