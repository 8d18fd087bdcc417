// Fuzz target of the wizard's storages: the input is a program of
// operations, two bytes each (what, with which value), on an ordered
// formats storage, a manual sub-question storage, the conditions and the
// manual container that collects sub-question storages. Whatever the
// order, every record is deleted exactly once (the address and leak checks
// see the rest) and no record sits twice in the lists a page reads.
#include "search/WizardDataStorage.h"

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

struct Storages {
    CWDSSelectDaimon formats;
    CWDSSelectShomonManualSub questions;
    CWDSSelectJoken conditions;
    CWDSSelectShomonManual container;

    CWDSListTypeBase& List(unsigned which)
    {
        switch (which % 3) {
        case 0: return formats;
        case 1: return questions;
        default: return conditions;
        }
    }
};

WDS_DATA_SELECTQUESTION Row(uint8_t value)
{
    WDS_DATA_SELECTQUESTION row;
    row.level[0] = value & 3;
    row.key = value >> 2;
    row.sequence = value & 1;
    row.selected = value & 1;
    return row;
}

void MoveToOrdered(CWDSListTypeBase& list, WDS_DATA_LISTTYPE_BASE* record)
{
    if (auto* ordered = dynamic_cast<CWDSOrderedListTypeBase*>(&list))
        ordered->MoveToOrdered(record);
    else if (auto* questions = dynamic_cast<CWDSSelectQuestionBase*>(&list))
        questions->MoveToOrdered(record);
}

void ClearOrdered(CWDSListTypeBase& list)
{
    if (auto* ordered = dynamic_cast<CWDSOrderedListTypeBase*>(&list))
        ordered->ClearOrdered();
    else if (auto* questions = dynamic_cast<CWDSSelectQuestionBase*>(&list))
        questions->ClearOrdered();
}

// One operation: the low nibble says what, the high one on which storage.
void Apply(Storages& s, uint8_t what, uint8_t value)
{
    CWDSListTypeBase& list = s.List(what >> 4);
    const int index = value % 8;
    switch (what & 15) {
    case 0: list.AddCandidate(Row(value)); break;
    case 1: list.SetCandidateFlag(index, value & 1); break;
    case 2: MoveToOrdered(list, list.GetCandidate(index)); break;
    case 3: MoveToOrdered(list, list.GetSelected().empty() ? nullptr : list.GetSelected().front()); break;
    case 4: list.Commit(); break;
    case 5: list.Clear(); break;
    case 6: list.ClearCandidates(); break;
    case 7: list.ClearSelected(); break;
    case 8: ClearOrdered(list); break;
    case 9: list.AddSelected(Row(value)); break;
    case 10: list.FindSelected(Row(value)); break;
    case 11: s.container.AddChild(value & 1 ? &s.questions : nullptr); break;
    case 12: s.container.Collect(); break;
    case 13: s.container.SwapChildren(index, value >> 3 & 7); break;
    case 14: s.container.RemoveChild(index); break;
    default: s.container.Clear(); break;
    }
}

// The lists a page reads never hold one record twice, nor share one.
void CheckLists(Storages& s)
{
    std::set<const WDS_DATA_LISTTYPE_BASE*> seen;
    for (unsigned which = 0; which < 3; ++which) {
        for (WdsRecordList* records : {&s.List(which).GetCandidates(), &s.List(which).GetSelected()}) {
            for (const WDS_DATA_LISTTYPE_BASE* record : *records) {
                if (!seen.insert(record).second)
                    std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Storages storages;
    for (size_t i = 0; i + 1 < size; i += 2) {
        Apply(storages, data[i], data[i + 1]);
        CheckLists(storages);
    }
    return 0;
}
