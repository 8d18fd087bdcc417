// What the in-process automation servers share: objects whose members are
// looked up by name, the reading of call arguments and the errors a call
// reports as automation exceptions.
#pragma once

#include "platform/OleDispatch.h"

#include <cctype>
#include <string>
#include <vector>

namespace officeserver {

using Args = std::vector<VARIANT>;

// An error the server reports as an automation exception.
struct ServerError {
    std::u16string description;
};

// Arguments that do not fit the member.
struct BadArguments {};

// Named members get ids from here on, clear of every fixed id.
inline constexpr DISPID kFirstNamedId = 0x1000;

inline bool IsMissing(const Args& args, size_t index)
{
    return index >= args.size() || args[index].vt == VT_ERROR || args[index].vt == VT_EMPTY;
}

inline LONG LongArg(const Args& args, size_t index)
{
    LONG value = 0;
    if (index >= args.size() || !VariantToLong(args[index], value))
        throw BadArguments();
    return value;
}

inline float FloatArg(const Args& args, size_t index)
{
    double value = 0;
    if (index >= args.size() || !VariantToDouble(args[index], value))
        throw BadArguments();
    return static_cast<float>(value);
}

inline double DoubleArg(const Args& args, size_t index)
{
    double value = 0;
    if (index >= args.size() || !VariantToDouble(args[index], value))
        throw BadArguments();
    return value;
}

inline std::u16string StringArg(const Args& args, size_t index)
{
    if (index >= args.size() || args[index].vt != VT_BSTR)
        throw BadArguments();
    return args[index].bstrVal;
}

inline VARIANT Object(IDispatch* object)
{
    VARIANT value;
    value.vt = VT_DISPATCH;
    value.pdispVal = object; // takes the new object's reference
    return value;
}

inline bool SameName(const std::string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (b[i] > 0x7F || std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<int>(b[i])))
            return false;
    }
    return true;
}

// A server object: its members by name (and a few by fixed id) and what
// each call does.
class CServerObject : public CDispatchObject {
public:
    HRESULT GetIDsOfNames(const std::u16string& name, LCID, DISPID* id) override
    {
        const std::vector<std::string>& names = Members();
        for (size_t i = 0; i < names.size(); ++i) {
            if (SameName(names[i], name)) {
                *id = kFirstNamedId + static_cast<DISPID>(i);
                return NOERROR;
            }
        }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID id, LCID, WORD kind, const Args& args, VARIANT* result, EXCEPINFO* exception) override
    {
        const std::vector<std::string>& names = Members();
        std::string member;
        if (id >= kFirstNamedId && id - kFirstNamedId < static_cast<DISPID>(names.size()))
            member = names[static_cast<size_t>(id - kFirstNamedId)];
        else
            member = FixedMember(id);
        if (member.empty())
            return DISP_E_MEMBERNOTFOUND;
        try {
            VARIANT answer;
            if (!Call(member, kind, args, answer))
                return DISP_E_MEMBERNOTFOUND;
            if (result)
                *result = answer;
            return NOERROR;
        } catch (const ServerError& error) {
            if (exception) {
                exception->scode = DISP_E_EXCEPTION;
                exception->description = error.description;
            }
            return DISP_E_EXCEPTION;
        } catch (const BadArguments&) {
            return DISP_E_TYPEMISMATCH;
        }
    }

protected:
    virtual const std::vector<std::string>& Members() const = 0;
    virtual std::string FixedMember(DISPID) const { return std::string(); }
    // False for a member or kind the object does not have.
    virtual bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) = 0;

    static bool IsPut(WORD kind, const Args& args) { return (kind & DISPATCH_PROPERTYPUT) && args.size() == 1; }
};


} // namespace officeserver
