#include "elements/NarrowLong.h"

#include <mutex>
#include <unordered_map>

namespace narrow_long {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<const void*, LONG> values;
};

Table& TheTable()
{
    // Never destroyed: fields of static objects may go after it would.
    static Table* table = new Table;
    return *table;
}

} // namespace

void Keep(const void* field, LONG value) noexcept
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.values.insert_or_assign(field, value);
}

LONG Find(const void* field) noexcept
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.values.find(field);
    return found != table.values.end() ? found->second : 0;
}

void Forget(const void* field) noexcept
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.values.erase(field);
}

std::size_t KeptCount() noexcept
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.values.size();
}

} // namespace narrow_long
