#include "platform/Utf16Characters.h"

std::size_t CharacterUnitsAt(std::u16string_view text, std::size_t index)
{
    if (index >= text.size())
        return 0;
    const bool high = (text[index] & 0xFC00) == 0xD800;
    const bool lowFollows = index + 1 < text.size() && (text[index + 1] & 0xFC00) == 0xDC00;
    return high && lowFollows ? 2 : 1;
}
