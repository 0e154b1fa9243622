#pragma once

#include "support/ShortHash.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace mera {

// Numbers names by their exact bytes in the order they are met (0, 1, 2…). An open-addressing table over
// views of the names, which the caller keeps alive (a month file's kept bytes); a name that lives in
// passing is copied with keep = true. Far cheaper than a QHash of QByteArray a record, which is what
// reading a folder of month files does three times a record.
class NameNumbers {
public:
    // The name's number, the next one when it is new (added is then true).
    int number(QByteArrayView name, bool keep, bool* added = nullptr)
    {
        const quint64 h = shortHash(name);
        if ((m_names.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t at = size_t(h) & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.id < 0) {
                slot.id = int(m_names.size());
                slot.hash = quint32(h >> 32);
                if (keep) {
                    m_kept.push_back(name.toByteArray());
                    name = m_kept.back();
                }
                m_names.push_back(name);
                if (added)
                    *added = true;
                return slot.id;
            }
            if (slot.hash == quint32(h >> 32) && m_names[size_t(slot.id)] == name) {
                if (added)
                    *added = false;
                return slot.id;
            }
        }
    }
    // Room for this many names without growing.
    void reserve(int names)
    {
        m_names.reserve(size_t(std::max(names, 0)));
        while (size_t(std::max(names, 0) + 1) * 2 > m_slots.size())
            grow();
    }
    // Hands over the names by number, and the copies some of them point into; the table is let go.
    void takeNames(std::vector<QByteArrayView>& names, std::vector<QByteArray>& kept)
    {
        names.assign(m_names.begin(), m_names.end()); // no room to spare: they are held until the file is taken in
        for (QByteArray& k : m_kept)
            kept.push_back(std::move(k));
        *this = NameNumbers();
    }
    // The names by number.
    const std::vector<QByteArrayView>& names() const { return m_names; }
    int count() const { return int(m_names.size()); }

private:
    struct Slot {
        quint32 hash = 0; // the high half of the name's hash: most names that differ are told apart here
        int id = -1;
    };
    void grow()
    {
        std::vector<Slot> slots(std::max<size_t>(64, m_slots.size() * 2));
        const size_t mask = slots.size() - 1;
        for (const Slot& s : m_slots) {
            if (s.id < 0)
                continue;
            size_t at = size_t(shortHash(m_names[size_t(s.id)])) & mask;
            while (slots[at].id >= 0)
                at = (at + 1) & mask;
            slots[at] = s;
        }
        m_slots = std::move(slots);
    }

    std::vector<Slot> m_slots;
    std::vector<QByteArrayView> m_names;
    std::vector<QByteArray> m_kept; // a moved QByteArray keeps its bytes where they were
};

} // namespace mera
