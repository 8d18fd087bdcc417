#include "patch/PatchTable.h"

const std::array<PatchEntry, 3>& PatchTable()
{
    static const std::array<PatchEntry, 3> table = {{
        {"EDITPATH", kPatchLowerBound, kPatchUpperBound, {"vako", kEditorResource, 2006, 2, 20}},
        {"INSTPATH", kPatchLowerBound, kPatchUpperBound, {"ruko", kLauncherResource, 2006, 2, 20}},
        {"INSTPATH", kPatchLowerBound, kPatchUpperBound, {"libRuko.so", kLibraryResource, 2006, 2, 20}},
    }};
    return table;
}

CString PatchResourceName(int number)
{
    CString name;
    name.Format("#%d", number);
    return name;
}
