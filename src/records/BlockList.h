#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <vector>

namespace mera {

// Pointers in order, held in blocks of a few hundred: putting one in or taking one out anywhere moves at
// most a block's worth and a count for each block after it, however many there are. Reading them in order
// finds each block once.
template <typename T> class BlockList {
public:
    int size() const { return m_size; }

    T* at(int i) const
    {
        const Block& b = m_blocks[blockOf(i)];
        return b.items[size_t(i - b.start)];
    }

    T*& back() { return m_blocks.back().items.back(); }

    // Calls f(i, item) for the items [first, last) in order. Reads only, so several threads may call it at once.
    template <typename F> void forEach(int first, int last, F f) const
    {
        if (first >= last)
            return;
        auto b = std::upper_bound(m_blocks.begin(), m_blocks.end(), first,
                                  [](int place, const Block& block) { return place < block.start; }) -
                 1;
        for (int i = first; i < last; ++b) {
            for (size_t k = size_t(i - b->start); k < b->items.size() && i < last; ++k, ++i)
                f(i, static_cast<const T*>(b->items[k]));
        }
    }

    void push_back(T* p)
    {
        if (m_blocks.empty() || m_blocks.back().items.size() >= kBlock) {
            Block block;
            block.start = m_size;
            block.items.reserve(kBlock);
            block.items.push_back(p);
            m_blocks.push_back(std::move(block));
        } else {
            m_blocks.back().items.push_back(p);
        }
        ++m_size;
    }

    void insert(int i, T* p)
    {
        if (i == m_size) {
            push_back(p);
            return;
        }
        const size_t at = blockOf(i);
        Block& b = m_blocks[at];
        b.items.insert(b.items.begin() + (i - b.start), p);
        for (size_t next = at + 1; next < m_blocks.size(); ++next)
            ++m_blocks[next].start;
        ++m_size;
        if (b.items.size() >= 2 * kBlock) { // split in two
            Block second;
            second.start = b.start + int(kBlock);
            second.items.assign(b.items.begin() + kBlock, b.items.end());
            b.items.resize(kBlock);
            m_blocks.insert(m_blocks.begin() + qsizetype(at) + 1, std::move(second));
        }
    }

    void erase(int i)
    {
        const size_t at = blockOf(i);
        Block& b = m_blocks[at];
        b.items.erase(b.items.begin() + (i - b.start));
        for (size_t next = at + 1; next < m_blocks.size(); ++next)
            --m_blocks[next].start;
        if (b.items.empty()) {
            m_blocks.erase(m_blocks.begin() + qsizetype(at));
            m_hint = 0;
        }
        --m_size;
    }

    void clear()
    {
        m_blocks.clear();
        m_size = 0;
        m_hint = 0;
    }

    void reserve(int n) { m_blocks.reserve(size_t(n) / kBlock + 1); }

private:
    static constexpr size_t kBlock = 512;
    struct Block {
        std::vector<T*> items;
        int start = 0; // the place of the block's first item
    };

    // The block holding item i: the one last found or the next (reading in order), else searched for.
    size_t blockOf(int i) const
    {
        const auto holds = [&](size_t b) {
            return b < m_blocks.size() && m_blocks[b].start <= i &&
                   i - m_blocks[b].start < int(m_blocks[b].items.size());
        };
        // Read once: readers on other threads (an export builds rows on two) may move the hint meanwhile.
        const size_t hint = m_hint;
        if (holds(hint))
            return hint;
        if (holds(hint + 1)) {
            m_hint = hint + 1;
            return hint + 1;
        }
        const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                                            [](int place, const Block& b) { return place < b.start; });
        const size_t found = size_t(after - m_blocks.begin()) - 1;
        m_hint = found;
        return found;
    }

    // Where the last reading left off: any value will do, as it is checked before use, so readers on several
    // threads share it without order (relaxed), and a copy starts afresh.
    class Hint {
    public:
        Hint() = default;
        Hint(const Hint&) {}
        Hint& operator=(const Hint&)
        {
            *this = 0;
            return *this;
        }
        Hint& operator=(size_t value)
        {
            m_value.store(value, std::memory_order_relaxed);
            return *this;
        }
        operator size_t() const { return m_value.load(std::memory_order_relaxed); }

    private:
        std::atomic<size_t> m_value{0};
    };

    std::vector<Block> m_blocks;
    int m_size = 0;
    mutable Hint m_hint;
};

} // namespace mera
