// The wizard's storages: what the user chose on each step, kept by the page
// that owns the storage and read by everything that needs the choices.
// List storages hold candidates (the rows a page shows) and the selection;
// ordered kinds keep the order in which the page moved candidates across.
#pragma once

#include "search/SelectQuestionRecords.h"

#include <list>

typedef std::list<WDS_DATA_LISTTYPE_BASE*> WdsRecordList;
typedef unsigned short WORD16;

class CWizardDataStorageBase {
public:
    virtual ~CWizardDataStorageBase() = default;
    virtual void Clear() = 0;
};

class CWDSSelectBook : public CWizardDataStorageBase {
public:
    void Clear() override { m_book = 0; }
    virtual int SetBook(int key) { return m_book = key; }
    virtual int GetBook() const { return m_book; }

private:
    int m_book = 0;
};

class CWDSSelectOutput : public CWizardDataStorageBase {
public:
    void Clear() override;
    virtual void SetKeepSearchScreen(int keep) { m_keepSearchScreen = keep; }
    virtual int GetKeepSearchScreen() const { return m_keepSearchScreen; }
    virtual void SetOutputKind(int kind) { m_outputKind = kind; }
    virtual int GetOutputKind() const { return m_outputKind; }

private:
    int m_keepSearchScreen = 1;
    int m_outputKind = 0;
};

class CWDSListTypeBase : public CWizardDataStorageBase {
public:
    ~CWDSListTypeBase() override;
    void Clear() override;
    virtual void ClearCandidates();
    virtual WDS_DATA_LISTTYPE_BASE* AddCandidate(const WDS_DATA_LISTTYPE_BASE& record);
    virtual void SetCandidateFlag(int index, int flag);
    virtual void Commit();
    virtual WDS_DATA_LISTTYPE_BASE* FindSelected(const WDS_DATA_LISTTYPE_BASE& record);
    virtual WDS_DATA_LISTTYPE_BASE* AddSelected(const WDS_DATA_LISTTYPE_BASE& record);
    virtual WdsRecordList& GetCandidates() { return m_candidates; }
    virtual WdsRecordList& GetSelected() { return m_selected; }
    virtual WDS_DATA_LISTTYPE_BASE* GetCandidate(int index);
    virtual void DeleteRecord(WDS_DATA_LISTTYPE_BASE* record);
    virtual void ClearSelected();
    virtual WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record);
    virtual bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b);

protected:
    // The ordered kinds' commit: the selection becomes the ordered list, and
    // the candidates left over are deleted.
    void CommitOrdered(WdsRecordList& ordered);
    // Marks a candidate chosen and moves it from the candidates to the end
    // of the ordered list, which owns it from then on; a record that is no
    // candidate (moved already, or another list's) stays where it is.
    void MoveCandidateTo(WDS_DATA_LISTTYPE_BASE* record, WdsRecordList& ordered);
    // Deletes the records of a list this storage owns, from the tail end.
    void DeleteRecords(WdsRecordList& list);

    WdsRecordList m_candidates;
    WdsRecordList m_selected;
};

// The records moved to the ordered list belong to it until the commit
// hands them to the selection: clearing or destroying the storage first
// deletes them.
class CWDSOrderedListTypeBase : public CWDSListTypeBase {
public:
    ~CWDSOrderedListTypeBase() override { DeleteRecords(m_ordered); }
    void Clear() override;
    void Commit() override { CommitOrdered(m_ordered); }
    virtual void MoveToOrdered(WDS_DATA_LISTTYPE_BASE* record) { MoveCandidateTo(record, m_ordered); }
    virtual void ClearOrdered() { DeleteRecords(m_ordered); }

protected:
    WdsRecordList m_ordered;
};

class CWDSSelectDaimon : public CWDSOrderedListTypeBase {
public:
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) override;
};

class CWDSSelectShomonAuto : public CWDSListTypeBase {
public:
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) override;
    virtual void SetCandidateCount(int index, int count);
    virtual void SetPatternCount(int n);
    virtual int GetPatternCount() const { return m_patternCount; }
    // Ten prints at most.
    virtual int GetMaxPatternCount() const { return 10; }

private:
    int m_patternCount = 1;
};

class CWDSSelectIndexBase : public CWDSListTypeBase {
public:
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) override;
};

class CWDSSelectJoken : public CWDSSelectIndexBase {
public:
    CWDSSelectJoken() { Reset(); }
    void Clear() override;
    void Commit() override;

    virtual void SetLevel(int index, bool on);
    virtual void SetTarget(int index, bool on);
    virtual void SetLevelMask(WORD16 mask) { m_levelMask = mask; }
    virtual void SetTargetMask(WORD16 mask) { m_targetMask = mask; }
    virtual bool IsLevelOn(int index) const;
    virtual bool IsTargetOn(int index) const;
    virtual WORD16 GetLevelMask() const { return m_levelMask; }
    virtual WORD16 GetTargetMask() const { return m_targetMask; }
    virtual bool AreAllLevelsOn() const { return m_levelMask == m_allLevels; }
    virtual bool AreAllTargetsOn() const { return m_targetMask == m_allTargets; }
    virtual void SetRangeMode(int mode) { m_rangeMode = mode; }
    virtual void SetCreationMode(int mode) { m_creationMode = mode; }
    virtual int GetRangeMode() const { return m_rangeMode; }
    virtual int GetCreationMode() const { return m_creationMode; }
    virtual bool IsRangeByContents() const { return m_rangeMode == 0; }
    virtual bool IsDetailedCreation() const { return m_creationMode == 1; }
    virtual unsigned SetPageFrom(unsigned page) { return m_pageFrom = ClampPage(page); }
    virtual unsigned SetLineFrom(unsigned line) { return m_lineFrom = ClampLine(line); }
    virtual unsigned SetPageTo(unsigned page) { return m_pageTo = ClampPage(page); }
    virtual unsigned SetLineTo(unsigned line) { return m_lineTo = ClampLine(line); }
    virtual unsigned GetPageFrom() const { return m_pageFrom; }
    virtual unsigned GetLineFrom() const { return m_lineFrom; }
    virtual unsigned GetPageTo() const { return m_pageTo; }
    virtual unsigned GetLineTo() const { return m_lineTo; }
    // Page + line / 100, the line part worked out in single precision.
    virtual double GetRangeStart() const;
    virtual double GetRangeEnd() const;
    virtual bool HasSettings() const { return m_hasSettings != 0; }
    virtual void Reset();

    static int LevelCode(int index);   // 20, 40
    static int TargetCode(int index);  // 1, 2, 3

private:
    static unsigned ClampPage(unsigned page) { return page == 0 ? 1 : page >= 65535 ? 65535 : page; }
    static unsigned ClampLine(unsigned line) { return line == 0 ? 1 : line >= 99 ? 99 : line; }

    unsigned m_pageFrom = 1, m_lineFrom = 1, m_pageTo = 1, m_lineTo = 1;
    WORD16 m_targetMask = 7;
    WORD16 m_levelMask = 3;
    int m_rangeMode = 0;
    int m_creationMode = 0;
    WORD16 m_allLevels = 3;
    WORD16 m_allTargets = 7;
    int m_hasSettings = 0;
};

// Its ordered list owns its records as CWDSOrderedListTypeBase's does.
class CWDSSelectQuestionBase : public CWDSSelectIndexBase {
public:
    ~CWDSSelectQuestionBase() override { DeleteRecords(m_ordered); }
    void Clear() override;
    void Commit() override { CommitOrdered(m_ordered); }
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) override;
    virtual void MoveToOrdered(WDS_DATA_LISTTYPE_BASE* record) { MoveCandidateTo(record, m_ordered); }
    virtual WDS_DATA_LISTTYPE_BASE* FindSameSelected(const WDS_DATA_SELECTQUESTION_BASE& record);
    virtual bool HasSelectedUnder(const int levels[], int depth);
    virtual void ClearOrdered() { DeleteRecords(m_ordered); }

protected:
    WdsRecordList m_ordered;
};

class CWDSSelectShomonManualSub : public CWDSSelectQuestionBase {
public:
    void Commit() override;
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    virtual void SetMainQuestion(const WDS_DATA_SELECTQUESTION& record) { m_mainQuestion = record; }
    virtual WDS_DATA_SELECTQUESTION* GetMainQuestion() { return &m_mainQuestion; }

private:
    WDS_DATA_SELECTQUESTION m_mainQuestion;
};

class CWDSContainerTypeBase : public CWizardDataStorageBase {
public:
    ~CWDSContainerTypeBase() override;
    void Clear() override;
    virtual WDS_DATA_LISTTYPE_BASE* AddSelected(const WDS_DATA_LISTTYPE_BASE& record);
    virtual void Collect();
    virtual WdsRecordList& GetSelected() { return m_selected; }
    virtual WDS_DATA_LISTTYPE_BASE* FindSelected(const WDS_DATA_LISTTYPE_BASE& record);
    virtual void ClearSelected();
    virtual void AddChild(CWDSListTypeBase* child);
    virtual CWDSListTypeBase* GetChild(int index);
    virtual int GetChildCount() const { return static_cast<int>(m_children.size()); }
    virtual void RemoveAllChildren() { m_children.clear(); }
    virtual void RemoveChild(int index);
    virtual bool SwapChildren(int i, int j);
    virtual WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record);
    virtual bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) = 0;
    virtual void DeleteRecord(WDS_DATA_LISTTYPE_BASE* record) { delete record; }

protected:
    std::list<CWDSListTypeBase*> m_children;
    WdsRecordList m_selected;
};

class CWDSSelectShomonManual : public CWDSContainerTypeBase {
public:
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE& record) override;
    bool Matches(const WDS_DATA_LISTTYPE_BASE& a, const WDS_DATA_LISTTYPE_BASE& b) override;
};
