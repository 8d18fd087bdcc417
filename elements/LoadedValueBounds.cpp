#include "elements/LoadedValueBounds.h"

#include "platform/Exceptions.h"

namespace loaded_bounds {

void Require(bool plausible)
{
    if (!plausible)
        throw CArchiveException(CArchiveException::genericException);
}

} // namespace loaded_bounds
