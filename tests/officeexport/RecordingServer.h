// An automation server for tests that answers every call and records it:
// the object it was made on, the member's name, the kind of call and the
// arguments with their types. Objects handed out by property gets and
// methods are recording objects named after the member that returned them
// ("Selection", "Font"), so a test reads the log as "Font.Bold put I4:1".
#pragma once

#include "platform/OleDispatch.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct RecordedCall {
    std::string object;
    std::string member; // the looked-up name, or "#0x71" for a fixed id
    WORD kind = 0;
    std::vector<VARIANT> args;
    std::string Text() const; // "Font.Size put R4:10.5"
};

// What the server's objects share: the log and the answers to give.
struct RecordingState {
    std::vector<RecordedCall> calls;
    std::vector<std::string> lookups;        // every name looked up, in order
    std::set<std::string> unknownNames;      // names the server does not know
    std::set<std::string> failingMembers;    // members that raise an exception
    std::map<std::string, LONG> longAnswers; // "Count" and the like
    // Answers given one per call, in order, before longAnswers; the last
    // one stays for the calls after it.
    std::map<std::string, std::vector<LONG>> longAnswerSequences;
    // The contents of the files string arguments name, read while the call
    // is made (the caller may delete them afterwards).
    std::vector<std::string> argumentFiles;
    // The log as text, property gets of objects left out when wanted.
    std::vector<std::string> Lines(bool withGets = false) const;
};

class CRecordingDispatch : public CDispatchObject {
public:
    CRecordingDispatch(std::shared_ptr<RecordingState> state, std::string name)
        : m_state(std::move(state)), m_name(std::move(name))
    {}
    HRESULT GetIDsOfNames(const std::u16string& name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD kind, const std::vector<VARIANT>& args, VARIANT* result,
                   EXCEPINFO* exception) override;

private:
    std::shared_ptr<RecordingState> m_state;
    std::string m_name;
};

// A new recording object (the caller owns its reference).
LPDISPATCH NewRecordingObject(const std::shared_ptr<RecordingState>& state, const std::string& name);
// "I4:3", "R4:56.6929", "BSTR:abc" (code page 932), "BOOL:-1", "ERROR:0x80020004", "DISPATCH:Range".
std::string DescribeVariant(const VARIANT& value);
