// Fixed-size blocks of the edit nodes' archive forms. Each block is written
// after a 32-bit count of its bytes; loading reads that count and refuses
// any other than the block's own size with CArchiveException, so a stored
// block is never read with a size it does not have.
//
// The GDI records are written field by field in their Windows byte layouts:
// LOGFONTA 60 bytes, TEXTMETRICA 56 bytes. Loading a LOGFONTA keeps its face
// name terminated within the field.
#pragma once

#include "platform/Gdi.h"

class CArchive;

constexpr DWORD kLogFontArchiveSize = 60;
constexpr DWORD kTextMetricArchiveSize = 56;

void StoreBlockCount(CArchive& ar, DWORD count);
// Reads a block count; throws CArchiveException(badIndex) unless it equals
// expected.
void LoadBlockCount(CArchive& ar, DWORD expected);

void StoreLogFont(CArchive& ar, const LOGFONTA& font);
void LoadLogFont(CArchive& ar, LOGFONTA& font);
void StoreTextMetric(CArchive& ar, const TEXTMETRICA& metrics);
void LoadTextMetric(CArchive& ar, TEXTMETRICA& metrics);

// A property group (any record with kArchiveSize, Store and Load) preceded
// by its count. Name the group when the object carries several of them:
// StoreCountedBlock<CFontProperties>(ar, node).
template <typename Group>
void StoreCountedBlock(CArchive& ar, const Group& group)
{
    StoreBlockCount(ar, Group::kArchiveSize);
    group.Store(ar);
}
template <typename Group>
void LoadCountedBlock(CArchive& ar, Group& group)
{
    LoadBlockCount(ar, Group::kArchiveSize);
    group.Load(ar);
}

// A LOGFONTA preceded by its count (60).
void StoreCountedLogFont(CArchive& ar, const LOGFONTA& font);
void LoadCountedLogFont(CArchive& ar, LOGFONTA& font);
