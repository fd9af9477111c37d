/*
 * Keeps a fixed-size grid in one flat vector and turns each checked pair of indices into a
 * position, while a default-made table has no cells, so at() throws for it whatever the indices.
 */
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

// A two-dimensional table [first, second] that exists only once it is made with its sizes.
// at() throws std::out_of_range outside the table, so a caller can report and go on.
template <class T>
class Table2D {
public:
    Table2D() = default;
    Table2D(int first, int second)
        : m_First(first < 0 ? 0 : first), m_Second(second < 0 ? 0 : second), m_Exists(true),
          m_Cells(static_cast<std::size_t>(m_First) * static_cast<std::size_t>(m_Second))
    {
    }

    bool exists() const { return m_Exists; }
    std::size_t size() const { return m_Cells.size(); }
    bool HasElements() const { return m_Exists && !m_Cells.empty(); }
    int GetLength(int dimension) const { return dimension == 0 ? m_First : m_Second; }

    T& at(int first, int second)
    {
        Check(first, second);
        return m_Cells[Index(first, second)];
    }
    const T& at(int first, int second) const
    {
        Check(first, second);
        return m_Cells[Index(first, second)];
    }

private:
    void Check(int first, int second) const
    {
        // Each index is tested against its own length because the flat position alone can mislead:
        // in a 4 by 3 table [1, 5] would give 8, inside the 12 cells but in another row.
        if (first < 0 || first >= m_First || second < 0 || second >= m_Second)
            throw std::out_of_range(fmt::format("index [{}, {}] is outside a table of [{}, {}]", first, second,
                                                m_First, m_Second));
    }
    std::size_t Index(int first, int second) const
    {
        return static_cast<std::size_t>(first) * static_cast<std::size_t>(m_Second) + static_cast<std::size_t>(second);
    }

    int m_First = 0;
    int m_Second = 0;
    bool m_Exists = false;
    // Must stay declared after m_First and m_Second: members are initialised in declaration order,
    // and the constructor sizes this one from those two.
    std::vector<T> m_Cells;
};
