// Little-endian reads and writes of 16-, 32- and 64-bit values in byte
// buffers: the byte order of every binary form the program reads and writes
// (archives, resources, pictures, metafiles, the database's packed records).
// The standard library only, so that the resource compiler can use it too.
#pragma once

#include <cstdint>
#include <vector>

inline std::uint16_t ReadLE16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadLE32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline std::uint64_t ReadLE64(const std::uint8_t* bytes)
{
    return ReadLE32(bytes) | (static_cast<std::uint64_t>(ReadLE32(bytes + 4)) << 32);
}

inline void WriteLE16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLE32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void WriteLE64(std::uint8_t* bytes, std::uint64_t value)
{
    WriteLE32(bytes, static_cast<std::uint32_t>(value));
    WriteLE32(bytes + 4, static_cast<std::uint32_t>(value >> 32));
}

// Adds the value's bytes at the end of a growing buffer.
inline void AppendLE16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendLE32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
