// The database compaction: copies a database, read through its connection
// string, into a new file that the destination string names (VACUUM INTO).
#pragma once

#include <string>

class JetEngine {
public:
    // Raises ComError when the source cannot be opened or the copy fails;
    // an existing destination file is an error, as the compaction refuses
    // to overwrite.
    void CompactDatabase(const std::string& sourceConnection, const std::string& destinationConnection);
};
