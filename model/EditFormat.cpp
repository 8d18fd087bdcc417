#include "model/EditFormat.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// The groups' fields without their padding, in order. The numbered
// underline group ends in a string, compared on its own.
template <class Group>
std::string_view BytesOf(const Group& group, std::size_t size = sizeof(Group))
{
    return {reinterpret_cast<const char*>(&group), size};
}

// The numbered underline group's fields up to its string: measured on an
// object, since the group is no standard-layout type for offsetof.
std::size_t KasenFixedBytes(const CKasenRenbanProperties& group)
{
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&group.m_nKasenFontSize) -
                                    reinterpret_cast<const char*>(&group)) +
           sizeof(LONG);
}

std::size_t Combine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

struct RecordHash {
    std::size_t operator()(const SharedEditFormat::Record* record) const { return record->value.Hash(); }
};

struct RecordEqual {
    bool operator()(const SharedEditFormat::Record* a, const SharedEditFormat::Record* b) const
    {
        return a->value == b->value;
    }
};

// The records alive, one per distinct value. Never destroyed: nodes may be
// freed by destructors of static objects.
struct Registry {
    std::mutex mutex;
    std::unordered_set<SharedEditFormat::Record*, RecordHash, RecordEqual> records;
    // Slots of records gone, for the next ones made.
    std::vector<std::uint32_t> freeSlots;
};

// A record of value in a free slot; called with the registry's lock held.
SharedEditFormat::Record* MakeRecord(Registry& registry, const EditFormat& value)
{
    std::uint32_t index;
    if (registry.freeSlots.empty()) {
        index = SharedEditFormat::s_records.Grow();
    } else {
        index = registry.freeSlots.back();
        registry.freeSlots.pop_back();
    }
    auto* record = new (SharedEditFormat::s_records.Address(index)) SharedEditFormat::Record;
    record->value = value;
    record->index = index;
    return record;
}

Registry& TheRegistry()
{
    static auto* registry = new Registry;
    return *registry;
}

SharedEditFormat::Record* InternRecord(const EditFormat& value)
{
    SharedEditFormat::Record key;
    key.value = value;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.records.find(&key);
    if (found != registry.records.end()) {
        // A record whose last holder has let it go is on its way out: its
        // holder count never rises from zero again, a new record takes its
        // place and the releasing holder frees it.
        std::uint32_t holders = (*found)->holders.load(std::memory_order_relaxed);
        while (holders != 0) {
            if ((*found)->holders.compare_exchange_weak(holders, holders + 1, std::memory_order_relaxed))
                return *found;
        }
        registry.records.erase(found);
    }
    SharedEditFormat::Record* record = MakeRecord(registry, value);
    record->holders.store(1, std::memory_order_relaxed);
    registry.records.insert(record);
    return record;
}

void HoldRecord(SharedEditFormat::Record* record)
{
    record->holders.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseRecord(SharedEditFormat::Record* record)
{
    if (record->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.records.find(record);
    if (found != registry.records.end() && *found == record)
        registry.records.erase(found);
    const std::uint32_t index = record->index;
    record->~Record();
    registry.freeSlots.push_back(index);
}

// Building a worksheet asks for the same few records over and over (runs
// of plain, bold and italic text in turn): the last few each thread was
// given answer without the lock or a hash, and stay alive meanwhile.
class RecentRecords {
public:
    ~RecentRecords()
    {
        for (SharedEditFormat::Record* record : m_records) {
            if (record)
                ReleaseRecord(record);
        }
    }

    SharedEditFormat::Record* Find(const EditFormat& value) const
    {
        for (SharedEditFormat::Record* record : m_records) {
            if (record && record->value == value)
                return record;
        }
        return nullptr;
    }

    void Keep(SharedEditFormat::Record* record)
    {
        HoldRecord(record);
        SharedEditFormat::Record*& slot = m_records[m_next];
        m_next = (m_next + 1) % kCount;
        if (slot)
            ReleaseRecord(slot);
        slot = record;
    }

private:
    static constexpr std::size_t kCount = 4;
    SharedEditFormat::Record* m_records[kCount] = {};
    std::size_t m_next = 0;
};

SharedEditFormat::Record* InternCached(const EditFormat& value)
{
    thread_local RecentRecords recent;
    if (SharedEditFormat::Record* record = recent.Find(value)) {
        HoldRecord(record);
        return record;
    }
    SharedEditFormat::Record* record = InternRecord(value);
    recent.Keep(record);
    return record;
}

} // namespace

EditFormat::EditFormat() : m_logFont{} {}

bool EditFormat::operator==(const EditFormat& other) const
{
    return BytesOf<LOGFONTA>(m_logFont) == BytesOf<LOGFONTA>(other.m_logFont) &&
           BytesOf<CFontProperties>(*this) == BytesOf<CFontProperties>(other) &&
           BytesOf<CColorRelatedProperties>(*this) == BytesOf<CColorRelatedProperties>(other) &&
           BytesOf<CBorderPaddingBackgroundProperties>(*this) == BytesOf<CBorderPaddingBackgroundProperties>(other) &&
           BytesOf<CAreaAlignmentProperties>(*this) == BytesOf<CAreaAlignmentProperties>(other) &&
           BytesOf<CAreaDimensionProperties>(*this) == BytesOf<CAreaDimensionProperties>(other) &&
           BytesOf<CCharacterProperties>(*this) == BytesOf<CCharacterProperties>(other) &&
           BytesOf<CKasenRenbanProperties>(*this, KasenFixedBytes(*this)) ==
               BytesOf<CKasenRenbanProperties>(other, KasenFixedBytes(other)) &&
           m_strKasenLabel == other.m_strKasenLabel;
}

std::size_t EditFormat::Hash() const
{
    std::hash<std::string_view> hash;
    std::size_t h = hash(BytesOf<LOGFONTA>(m_logFont));
    h = Combine(h, hash(BytesOf<CFontProperties>(*this)));
    h = Combine(h, m_crColor);
    h = Combine(h, hash(BytesOf<CBorderPaddingBackgroundProperties>(*this)));
    h = Combine(h, hash(BytesOf<CAreaAlignmentProperties>(*this)));
    h = Combine(h, hash(BytesOf<CAreaDimensionProperties>(*this)));
    h = Combine(h, hash(BytesOf<CCharacterProperties>(*this)));
    h = Combine(h, hash(BytesOf<CKasenRenbanProperties>(*this, KasenFixedBytes(*this))));
    return Combine(h, static_cast<std::size_t>(m_strKasenLabel.GetLength()));
}

SharedEditFormat::SharedEditFormat(const LOGFONTA& font)
{
    // Every node made starts here with the default font of its writing
    // direction: the record of that font is kept at hand per thread.
    struct DefaultRecord {
        LOGFONTA font{};
        SharedEditFormat::Record* record = nullptr;
        ~DefaultRecord()
        {
            if (record)
                ReleaseRecord(record);
        }
    };
    thread_local DefaultRecord defaults[2];
    for (DefaultRecord& d : defaults) {
        if (d.record && std::memcmp(&d.font, &font, sizeof font) == 0) {
            HoldRecord(d.record);
            m_index = d.record->index;
            return;
        }
    }
    EditFormat value;
    value.m_logFont = font;
    Record* record = InternRecord(value);
    m_index = record->index;
    DefaultRecord& slot = defaults[0].record ? defaults[1] : defaults[0];
    if (slot.record)
        ReleaseRecord(slot.record);
    HoldRecord(record);
    slot.font = font;
    slot.record = record;
}

SharedEditFormat::SharedEditFormat(const EditFormat& format) : SharedEditFormat(InternCached(format)) {}

SharedEditFormat::SharedEditFormat(const SharedEditFormat& other) noexcept : m_index(other.m_index)
{
    HoldRecord(&Held());
}

SharedEditFormat& SharedEditFormat::operator=(const SharedEditFormat& other) noexcept
{
    // A node given the record it holds (a fresh node reset to its default)
    // skips the two atomic counts.
    if (m_index == other.m_index)
        return *this;
    HoldRecord(&other.Held());
    ReleaseRecord(&Held());
    m_index = other.m_index;
    return *this;
}

SharedEditFormat::~SharedEditFormat()
{
    ReleaseRecord(&Held());
}

std::size_t SharedEditFormat::LiveRecords()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.records.size();
}
