#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brindlecap::Serializables {

// A list editor data can hold; every operation is the same operation on the wrapped list.
// Positions outside the list throw std::out_of_range.
template <class T>
class SerializableList {
public:
    using List = std::vector<T>;

    SerializableList() : m_List(std::make_shared<List>()) {}
    // Adopts the list without copying: the caller and this wrapper share it.
    explicit SerializableList(std::shared_ptr<List> list) : m_List(list ? std::move(list) : std::make_shared<List>()) {}
    // A copy owns a copy of the list, as a cloned data asset must.
    SerializableList(const SerializableList& other) : m_List(std::make_shared<List>(*other.m_List)) {}
    SerializableList& operator=(const SerializableList& other)
    {
        if (this != &other) m_List = std::make_shared<List>(*other.m_List);
        return *this;
    }
    SerializableList(SerializableList&& other) noexcept : m_List(std::move(other.m_List))
    {
        other.m_List = std::make_shared<List>();
    }
    SerializableList& operator=(SerializableList&& other) noexcept
    {
        if (this != &other) {
            m_List = std::move(other.m_List);
            other.m_List = std::make_shared<List>();
        }
        return *this;
    }

    const T& operator[](int index) const { return (*m_List)[Existing(index)]; }
    T& operator[](int index) { return (*m_List)[Existing(index)]; }
    void Set(int index, T item) { (*m_List)[Existing(index)] = std::move(item); }

    // -1 when absent.
    int IndexOf(const T& item) const
    {
        const auto it = std::find(m_List->begin(), m_List->end(), item);
        return it == m_List->end() ? -1 : static_cast<int>(it - m_List->begin());
    }
    // index may be Count() to append.
    void Insert(int index, T item)
    {
        if (index < 0 || static_cast<std::size_t>(index) > m_List->size())
            throw std::out_of_range("Insert position " + std::to_string(index) + " is outside the list");
        m_List->insert(m_List->begin() + index, std::move(item));
    }
    void RemoveAt(int index)
    {
        m_List->erase(m_List->begin() + static_cast<std::ptrdiff_t>(Existing(index)));
    }
    int Count() const { return static_cast<int>(m_List->size()); }
    bool IsReadOnly() const { return false; }
    void Add(T item) { m_List->push_back(std::move(item)); }
    void Clear() { m_List->clear(); }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // Copies every element into array from arrayIndex on; throws when they do not fit.
    void CopyTo(std::span<T> array, int arrayIndex) const
    {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
            array.size() - static_cast<std::size_t>(arrayIndex) < m_List->size())
            throw std::out_of_range("The list does not fit into the array from position " + std::to_string(arrayIndex));
        std::copy(m_List->begin(), m_List->end(), array.begin() + arrayIndex);
    }
    // Removes the first occurrence; false when there is none.
    bool Remove(const T& item)
    {
        const int index = IndexOf(item);
        if (index < 0) return false;
        m_List->erase(m_List->begin() + index);
        return true;
    }

    typename List::iterator begin() { return m_List->begin(); }
    typename List::iterator end() { return m_List->end(); }
    typename List::const_iterator begin() const { return m_List->begin(); }
    typename List::const_iterator end() const { return m_List->end(); }

    const List& Items() const { return *m_List; }

private:
    std::size_t Existing(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_List->size())
            throw std::out_of_range("Position " + std::to_string(index) + " is outside the list");
        return static_cast<std::size_t>(index);
    }

    std::shared_ptr<List> m_List;
};

} // namespace Brindlecap::Serializables
