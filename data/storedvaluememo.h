#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

// Remembers what was made of a stored value and its plug-in code. A logger
// repeats a few hundred values over a million readings, and asking the
// plug-in to convert each one costs more than everything else done with it.
// Direct-mapped: a clash only costs making the entry again.
template<typename Made>
class StoredValueMemo
{
public:
    StoredValueMemo() : m_slots(size_t(1) << SlotBits) {}

    // What `make()` gives for `stored` and `code`, made on first use only.
    template<typename Make>
    const Made &get(double stored, qint32 code, Make &&make)
    {
        quint64 bits;
        std::memcpy(&bits, &stored, sizeof bits);
        const quint64 mixed = (bits ^ (bits >> 31) ^ quint64(quint32(code))) * 0x9E3779B97F4A7C15ULL;
        Slot &slot = m_slots[mixed >> (64 - SlotBits)];
        if (!slot.used || slot.bits != bits || slot.code != code) {
            slot.made = make();
            slot.bits = bits;
            slot.code = code;
            slot.used = true;
        }
        return slot.made;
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
    std::vector<Slot> m_slots;
};
