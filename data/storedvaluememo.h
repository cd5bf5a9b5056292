#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

// Remembers what was made of a stored value and its plug-in code. A logger
// repeats a few hundred values over a million readings, and asking the
// plug-in to convert each one costs more than everything else done with it.
// Open addressing, so values that hash alike never evict each other; emptied
// when half full, which bounds it for a series of ever-new values.
template<typename Made>
class StoredValueMemo
{
public:
    StoredValueMemo() : m_slots(SlotCount) {}

    // What `make()` gives for `stored` and `code`, made on first use only.
    // The reference holds until the next call.
    template<typename Make>
    const Made &get(double stored, qint32 code, Make &&make)
    {
        quint64 bits;
        std::memcpy(&bits, &stored, sizeof bits);
        const quint64 mixed = (bits ^ (bits >> 31) ^ quint64(quint32(code))) * 0x9E3779B97F4A7C15ULL;
        for (size_t at = mixed >> (64 - SlotBits);; at = (at + 1) & (SlotCount - 1)) {
            Slot &slot = m_slots[at];
            if (!slot.used) {
                if (m_used == SlotCount / 2) {
                    m_slots.assign(SlotCount, Slot());
                    m_used = 0;
                    return get(stored, code, make);
                }
                slot.made = make();
                slot.bits = bits;
                slot.code = code;
                slot.used = true;
                ++m_used;
                return slot.made;
            }
            if (slot.bits == bits && slot.code == code)
                return slot.made;
        }
    }

private:
    struct Slot
    {
        quint64 bits = 0;
        qint32 code = 0;
        bool used = false;
        Made made{};
    };
    static constexpr int SlotBits = 12;
    static constexpr size_t SlotCount = size_t(1) << SlotBits;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
