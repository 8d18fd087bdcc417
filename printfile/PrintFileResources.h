// The XML texts the program carries built in (resources of type "XML"):
// UTF-16, each starting with a byte-order mark.
#pragma once

#include <string_view>

enum PrintFileResourceId {
    kResourceNewDocument = 290,         // new worksheet, horizontal writing
    kResourceFoSkeleton = 291,          // bare fo:root wrapping a transform result
    kResourceWriterSkeleton = 292,      // the writer's skeleton, horizontal writing
    kResourceNewDocumentVertical = 371, // new worksheet, vertical writing
    kResourceWriterSkeletonVertical = 372,
};

// The text of a resource, byte-order mark first; empty for an id the
// program does not carry.
std::u16string_view LoadXmlResource(int id);

// The text without a leading byte-order mark.
std::u16string_view SkipByteOrderMark(std::u16string_view text);
