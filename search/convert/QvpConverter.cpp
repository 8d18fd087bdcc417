#include "search/convert/QvpConverter.h"

BOOL QvpConverter::Convert(const CString& source, const CString& destination)
{
    if (!Init())
        return FALSE;
    const BOOL converted = ConvertOne(source, destination);
    const BOOL terminated = Terminate();
    return converted ? terminated : FALSE;
}

BOOL QvpConverterMultiple::ConvertAll(const std::vector<CString>& sources, const std::vector<CString>& destinations,
                                      int count)
{
    if (count < 1 || size_t(count) > sources.size() || size_t(count) > destinations.size())
        return FALSE;
    if (!Init())
        return FALSE;
    BOOL converted = TRUE;
    if (count == 1) {
        converted = m_impl->ConvertAndShow(sources[0], destinations[0]);
    } else {
        for (int i = 0; i < count && converted; ++i)
            converted = m_impl->Convert(sources[size_t(i)], destinations[size_t(i)]);
    }
    const BOOL terminated = Terminate();
    return converted ? terminated : FALSE;
}
