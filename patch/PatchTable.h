// What the updater replaces: three installed files, each found through a
// settings value that names its folder, replaced when its version v lies in
// lowerBound <= v < upperBound by the carried copy with its resource
// number, and given a fixed time stamp.
#pragma once

#include "platform/AnsiString.h"

#include <array>

struct PatchTarget {
    const char* fileName;
    int resourceNumber;
    int year;
    int month;
    int day;
};

struct PatchEntry {
    const char* valueName;
    double lowerBound;
    double upperBound;
    PatchTarget target;
};

inline constexpr double kPatchLowerBound = 2.0;
inline constexpr double kPatchUpperBound = 2.1;

// The resource type of the carried copies and their numbers.
inline constexpr char kPatchResourceType[] = "PATCHFILE";
inline constexpr int kEditorResource = 201;
inline constexpr int kLibraryResource = 202;
inline constexpr int kLauncherResource = 203;

// The product's name in the confirmation.
inline constexpr char kPatchProductName[] = "ソルヴァロ英語";

// The entries in the order they are checked and replaced: the editor, the
// launcher, the search library.
const std::array<PatchEntry, 3>& PatchTable();

// "#<number>": the name a carried copy is looked up by.
CString PatchResourceName(int number);
