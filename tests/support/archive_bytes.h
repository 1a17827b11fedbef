// Archives over memory for tests: what a store writes, as bytes, and a load
// from bytes, so that a test can store a value, look at or damage its stored
// form, and load it back.
#pragma once

#include "platform/core/archive.h"

#include <functional>
#include <vector>

using Bytes = std::vector<BYTE>;

// Runs `store` on a storing archive over memory and answers what it wrote.
Bytes StoreToBytes(const std::function<void(CArchive&)>& store);

// Runs `load` on a loading archive over a copy of the bytes (none reads as an
// empty file).
void LoadFromBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load);

// The same for an object's own Serialize.
template <class T>
Bytes StoreObject(T& object)
{
    return StoreToBytes([&](CArchive& ar) { object.Serialize(ar); });
}

template <class T>
void LoadObject(const Bytes& bytes, T& object)
{
    LoadFromBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}
