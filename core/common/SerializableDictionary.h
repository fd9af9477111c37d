#pragma once

#include "core/common/ValueText.h"
#include "engine/platform/Text.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brindlecap::Serializables {

// Reading or setting a key the dictionary does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A map kept as two parallel lists, keys and values, so editor data can hold it. Lookups are
// linear: these hold a few dozen entries at most. Reading or setting an absent key, and
// adding a present one, throw. Iterating gives the keys in stored order.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using KeyList = std::vector<TKey>;
    using ValueList = std::vector<TValue>;

    SerializableDictionary() : m_Keys(std::make_shared<KeyList>()), m_Values(std::make_shared<ValueList>()) {}
    // Adopts the two lists without copying: the caller and the dictionary share them.
    SerializableDictionary(std::shared_ptr<KeyList> key, std::shared_ptr<ValueList> value)
        : m_Keys(std::move(key)), m_Values(std::move(value))
    {
    }
    // A copy owns copies of the lists, as a cloned data asset must.
    SerializableDictionary(const SerializableDictionary& other)
        : m_Keys(CopyOf(other.m_Keys)), m_Values(CopyOf(other.m_Values))
    {
    }
    SerializableDictionary& operator=(const SerializableDictionary& other)
    {
        if (this != &other) {
            m_Keys = CopyOf(other.m_Keys);
            m_Values = CopyOf(other.m_Values);
        }
        return *this;
    }
    SerializableDictionary(SerializableDictionary&&) noexcept = default;
    SerializableDictionary& operator=(SerializableDictionary&&) noexcept = default;

    // Throws KeyNotFoundError for an absent key. With a key stored twice, the later entry.
    const TValue& Get(const TKey& key) const
    {
        std::ptrdiff_t index = -1;
        if (!ContainsKey(key, index))
            throw KeyNotFoundError(Engine::Text::Format("Key [{0}] does not exist.", ValueText(key)));
        return (*m_Values)[static_cast<std::size_t>(index)];
    }
    const TValue& operator[](const TKey& key) const { return Get(key); }

    // Replaces the value of a present key; never adds. Throws KeyNotFoundError otherwise.
    void Set(const TKey& key, TValue value)
    {
        std::ptrdiff_t index = -1;
        if (!ContainsKey(key, index))
            throw KeyNotFoundError(Engine::Text::Format("Key [{0}] does not exist. Can't set value [{1}]",
                                                        ValueText(key), ValueText(value)));
        (*m_Values)[static_cast<std::size_t>(index)] = std::move(value);
    }

    bool ContainsKey(const TKey& key) const
    {
        std::ptrdiff_t index = -1;
        return ContainsKey(key, index);
    }

    // Appends the entry; a present key throws std::runtime_error and changes nothing.
    void Add(const TKey& key, TValue value)
    {
        if (ContainsKey(key))
            throw std::runtime_error(
                Engine::Text::Format("Key [{0}] already exists in the SerializableDictionary.", ValueText(key)));
        if (!m_Keys) m_Keys = std::make_shared<KeyList>();
        if (!m_Values) m_Values = std::make_shared<ValueList>();
        m_Keys->push_back(key);
        m_Values->push_back(std::move(value));
    }

    // Starts two new lists; lists shared with someone else keep their entries.
    void Clear()
    {
        m_Keys = std::make_shared<KeyList>();
        m_Values = std::make_shared<ValueList>();
    }

    typename KeyList::const_iterator begin() const { return Keys().begin(); }
    typename KeyList::const_iterator end() const { return Keys().end(); }

    // The stored lists, for writing the dictionary out.
    const KeyList& Keys() const { return m_Keys ? *m_Keys : Empty<KeyList>(); }
    const ValueList& Values() const { return m_Values ? *m_Values : Empty<ValueList>(); }

private:
    // Scans the entries both lists hold: data with lists of different lengths is reported
    // when it is read, and the extra entries of the longer list are never matched.
    bool ContainsKey(const TKey& key, std::ptrdiff_t& index) const
    {
        index = -1;
        if (!m_Values || !m_Keys) return false;
        const std::size_t count = std::min(m_Keys->size(), m_Values->size());
        for (std::size_t i = 0; i < count; ++i) {
            if ((*m_Keys)[i] == key) index = static_cast<std::ptrdiff_t>(i);
        }
        return index >= 0;
    }

    template <class List>
    static std::shared_ptr<List> CopyOf(const std::shared_ptr<List>& list)
    {
        return list ? std::make_shared<List>(*list) : nullptr;
    }

    template <class List>
    static const List& Empty()
    {
        static const List empty;
        return empty;
    }

    std::shared_ptr<KeyList> m_Keys;
    std::shared_ptr<ValueList> m_Values;
};

} // namespace Brindlecap::Serializables
