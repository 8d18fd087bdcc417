// The layout-state block of the edit nodes' archive form: the reserved
// bytes after the metrics are carried as loaded.

#include "model/CEditProperties.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes StoreProperties(const CEditProperties& properties)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    properties.Store(ar);
    ar.Close();
    return file.Detach();
}

void LoadProperties(CEditProperties& properties, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    properties.Load(ar);
}

// The reserved bytes sit after the metrics, before the last four integers.
constexpr size_t kReservedAt = CEditProperties::kArchiveSize - 16 - CEditProperties::kReservedMetricsSize;

TEST(EditPropertiesArchive, ReservedBytesAreCarriedAsLoadedAndZeroByDefault)
{
    CEditProperties zero;
    Bytes bytes = StoreProperties(zero);
    ASSERT_EQ(bytes.size(), CEditProperties::kArchiveSize);
    for (int i = 0; i < CEditProperties::kReservedMetricsSize; ++i)
        ASSERT_EQ(bytes[kReservedAt + i], 0) << i;

    bytes[kReservedAt] = 0x5A;
    bytes[kReservedAt + CEditProperties::kReservedMetricsSize - 1] = 0xA5;
    CEditProperties loaded;
    LoadProperties(loaded, bytes);
    const CEditProperties copy = loaded;
    EXPECT_EQ(StoreProperties(loaded), bytes);
    EXPECT_EQ(StoreProperties(copy), bytes);

    // Loading an all-zero block over it forgets them.
    LoadProperties(loaded, StoreProperties(zero));
    EXPECT_EQ(StoreProperties(loaded), StoreProperties(zero));
}

} // namespace
