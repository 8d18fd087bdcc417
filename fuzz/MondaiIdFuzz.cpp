// Fuzz target of the question-id reader of a previous print: the bytes are
// taken as UTF-16 text (the MondaiID2 element's content).
#include "search/printgen/QvpReflector.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    QvpMondaiIdTagAnalizer analyser;
    if (analyser.Parse(text)) {
        std::vector<QvpQuestionRecord> records(static_cast<size_t>(analyser.GetCount()));
        analyser.CopyRecords(records.data());
    }
    return 0;
}
