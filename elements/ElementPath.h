// The steps of the question paths that join a stylesheet's templates to the
// question data, such as /print/dmon[2]/mon/dai: taking a path apart into
// steps, reading a step's index and writing an indexed step.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <vector>

// The index of one path step: -1 for an empty step; for a step without "[":
// 1 when it has no "]" either, else 0; for a step with "[": 0 when it has no
// "]" or when the first "]" does not stand at least two characters after the
// first "[", otherwise the decimal value of the text between them
// ("dmon[12]" gives 12).
int ParseBracketIndex(const CStringW& step);

// An indexed step: empty for a negative index, the name alone for 0 and
// "name[index]" for a positive index.
CStringW FormatIndexedName(const CStringW& name, int index);

// Splits a path into its steps. An empty path changes nothing. Otherwise the
// first "{" and the first "}" are removed from path itself; when that leaves
// it empty, nothing more happens (steps keeps its content). Otherwise steps
// is emptied and receives the non-empty pieces between the slashes in order.
void SplitXPath(std::vector<CStringW>& steps, CStringW& path);
