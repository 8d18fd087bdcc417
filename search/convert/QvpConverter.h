// Drives a converter implementation: one print converted and shown, or
// several converted quietly one after another (the first failure stops).
#pragma once

#include "search/convert/QvpConverterImpl.h"

#include <vector>

class QvpConverter {
public:
    // impl is not owned.
    explicit QvpConverter(QvpConverterImpl* impl) : m_impl(impl) {}
    virtual ~QvpConverter() = default;

    // Init, the conversion with showing, Terminate.
    virtual BOOL Convert(const CString& source, const CString& destination);
    virtual BOOL Init() { return m_impl->Init(); }
    virtual BOOL ConvertOne(const CString& source, const CString& destination)
    {
        return m_impl->ConvertAndShow(source, destination);
    }
    virtual BOOL Terminate() { return m_impl->Terminate(); }
    QvpConverterImpl* GetImpl() const { return m_impl; }

protected:
    QvpConverterImpl* m_impl;
};

class QvpConverterMultiple : public QvpConverter {
public:
    using QvpConverter::QvpConverter;
    // One print is converted and shown; several quietly, in order, the
    // earlier ones staying converted when a later one fails.
    virtual BOOL ConvertAll(const std::vector<CString>& sources, const std::vector<CString>& destinations, int count);
};
