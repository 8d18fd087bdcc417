// Question records: a question's identity (key, sequence, path number) and
// the record that joins it with the question's table-of-contents position.
#pragma once

#include "search/WizardDataRecords.h"

// Keys from this one on, and sequences from kFirstUnregisteredSequence on,
// mark questions that the bank does not hold.
constexpr int kFirstUnregisteredKey = 99980001;
constexpr int kFirstUnregisteredSequence = 20001;

struct WDS_DATA_SELECTQUESTION_KEY {
    int key = 0;
    int sequence = 0;
    int path = 0;

    virtual ~WDS_DATA_SELECTQUESTION_KEY() = default;
    virtual bool IsHeader() const { return sequence == 0; }
    virtual bool IsKeyGroupNine() const { return (key / 10000) % 10 == 9; }
    virtual bool IsSequenceAbove9999() const { return sequence >= 10000; }
    virtual bool IsPathZero() const { return path == 0; }
    // The body is in the key database (M40).
    virtual bool IsPathZeroOrSpecial() const { return IsPathZero() || IsSequenceAbove9999() || IsKeyGroupNine(); }
    // The body is on a data disc.
    virtual bool IsPathTenOrMore() const { return path >= 10; }
    virtual bool IsInDatabase() const { return key < kFirstUnregisteredKey && sequence < kFirstUnregisteredSequence; }
    virtual double ToNumber() const { return key * 100000.0 + sequence; }
    // "%08d%05d"
    virtual CString ToText() const;
    virtual void FromNumber(double number);
};

struct WDS_DATA_SELECTQUESTION_BASE : WDS_DATA_SELECTINDEX_BASE, WDS_DATA_SELECTQUESTION_KEY {
    int flag = 0;

    virtual bool IsSameQuestion(const WDS_DATA_SELECTQUESTION_BASE& other) const
    {
        return key == other.key && sequence == other.sequence;
    }
    virtual bool IsFlagOne() const { return flag == 1; }
    virtual bool IsSelectable() const { return sequence != 0 || flag == 1; }
};

struct WDS_DATA_SELECTQUESTION : WDS_DATA_SELECTQUESTION_BASE {
    int format = 0;

    virtual bool IsOfFormat(int code) const { return format == code; }
};
