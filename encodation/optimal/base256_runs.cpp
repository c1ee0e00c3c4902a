// The Base256 runs of the optimal encoder's programme (programme.h): the
// starts that may end at the next position, kept as a deque by key, and
// the best run to a position.
#include "encodation/optimal/programme.h"

namespace ecc200::optimal {

void Runs::Retire(int j)
{
    const int longest = j - Base256ShortLength - 1;
    for (; tail != head && starts[head & 255] <= longest; ++head)
        if (keys[head & 255] < longKey) {
            longKey = keys[head & 255];
            longStart = starts[head & 255];
        }
}

// The best Base256 run ending at j, tagged; its start goes to starts_[j].
Packed Programme::Base256Arrival(int j)
{
    Runs& r = runs_;
    r.Retire(j);
    Packed best = Unreached;
    if (r.tail != r.head) {
        best = Pack(r.keys[r.head & 255] + j + 2, FromRun);
        starts_[j] = r.starts[r.head & 255];
    }
    if (r.longStart >= 0 && Pack(r.longKey + j + 3, FromRun) < best) {
        best = Pack(r.longKey + j + 3, FromRun);
        starts_[j] = static_cast<std::uint16_t>(r.longStart);
    }
    return best;
}

// A Base256 run may start at i, once its ASCII state is final; none holds FNC1.
void Programme::Base256Start(int i, Value ascii, const CharacterClass& k)
{
    Runs& r = runs_;
    if (k.fnc1) {
        r.head = r.tail;
        r.longKey = Infinite;
        r.longStart = -1;
    }
    if (k.fnc1 || !(k.extended || anyRun_) || ascii >= Reach)
        return;
    const Value key = ascii - i;
    while (r.tail != r.head && r.keys[(r.tail - 1) & 255] >= key)
        --r.tail;
    r.keys[r.tail & 255] = key;
    r.starts[r.tail++ & 255] = static_cast<std::uint16_t>(i);
}

} // namespace ecc200::optimal
