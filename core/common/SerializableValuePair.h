/*
 * Holds a default-constructible key and value together; the two-argument constructor moves both
 * in.
 */
#pragma once

#include <utility>

template <class TKey, class TValue>
class SerializableValuePair {
public:
    SerializableValuePair() = default;
    SerializableValuePair(TKey key, TValue value) : Key(std::move(key)), Value(std::move(value)) {}

    TKey Key{};
    TValue Value{};
};
