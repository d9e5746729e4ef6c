#pragma once

// What every fuzz target shares: the input as Qt bytes, and a bound on what
// one input may take apart (the readers are bounded themselves; this keeps
// the fuzzer's own loops short).

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vk::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace vk::fuzz
