#pragma once

#include "support/ShortHash.h"

#include <QByteArrayView>

#include <string>
#include <vector>

namespace mera {

// Values worked out once for each key met (bytes), for lookups made once a record in a large export: a compact
// table of hashes finds the value, so that a lookup touches the value itself only when it is the one.
// T holds its key in a std::string member named key.
template <typename T>
class KeyedCache {
public:
    // The value for key, made by make(T&) when the key is new. The reference holds until the next new key.
    template <typename Make>
    const T& get(QByteArrayView key, Make make)
    {
        if (m_slots.size() < 2 * (m_values.size() + 1))
            grow();
        const size_t hash = size_t(shortHash(key));
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.index == 0) {
                slot = {hash, m_values.size() + 1};
                T& value = m_values.emplace_back();
                value.key.assign(key.data(), size_t(key.size()));
                make(value);
                return value;
            }
            if (slot.hash == hash) {
                const T& value = m_values[slot.index - 1];
                if (QByteArrayView(value.key.data(), qsizetype(value.key.size())) == key)
                    return value;
            }
        }
    }

    // The value for key, if it has been made.
    const T* find(QByteArrayView key) const
    {
        if (m_slots.empty())
            return nullptr;
        const size_t hash = size_t(shortHash(key));
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.index == 0)
                return nullptr;
            if (slot.hash == hash) {
                const T& value = m_values[slot.index - 1];
                if (QByteArrayView(value.key.data(), qsizetype(value.key.size())) == key)
                    return &value;
            }
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        size_t index = 0; // in m_values, from 1; 0 for an empty slot
    };
    void grow()
    {
        std::vector<Slot> slots(m_slots.empty() ? 64 : m_slots.size() * 2);
        const size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.index == 0)
                continue;
            size_t i = slot.hash & mask;
            while (slots[i].index != 0)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots;
    std::vector<T> m_values;
};

} // namespace mera
