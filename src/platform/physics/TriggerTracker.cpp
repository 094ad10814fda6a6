/*
 * Finds trigger changes by comparing the last step's pairs with the new ones in one merge walk.
 * update sorts and merges the raw pairs, walks both lists, then keeps the new list for the next
 * call. forget and inside work on that same list, whose order the binary search relies on. Changes
 * are appended to out, which is not cleared here.
 */
#include "platform/physics/TriggerTracker.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace av::bullet {

namespace {

bool before(const TriggerOverlap& a, const TriggerOverlap& b) {
    return std::tie(a.trigger, a.other) < std::tie(b.trigger, b.other);
}

bool samePair(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.trigger == b.trigger && a.other == b.other;
}

}  // namespace

void TriggerTracker::update(std::vector<TriggerOverlap> overlaps, std::vector<TriggerChange>& out) {
    std::sort(overlaps.begin(), overlaps.end(), before);
    std::vector<TriggerOverlap> now;
    now.reserve(overlaps.size());
    for (const TriggerOverlap& o : overlaps) {
        // Sorting has put repeats side by side, so comparing with the last kept pair is enough.
        if (!now.empty() && samePair(now.back(), o))
            now.back().contacts += o.contacts;
        else
            now.push_back(o);
    }

    // Merge walk: in both lists stays, only in the new one enters, only in the old exits.
    size_t i = 0, j = 0;
    while (i < inside_.size() || j < now.size()) {
        // The end checks come first so neither list is indexed past its end. With (1,5), (2,3)
        // before and (1,5), (1,7) now, the walk gives Stay (1,5), Enter (1,7), Exit (2,3).
        if (j == now.size() || (i < inside_.size() && before(inside_[i], now[j]))) {
            out.push_back({TriggerEventKind::Exit, inside_[i].trigger, inside_[i].other, 0});
            ++i;
        } else if (i == inside_.size() || before(now[j], inside_[i])) {
            out.push_back({TriggerEventKind::Enter, now[j].trigger, now[j].other, now[j].contacts});
            ++j;
        } else {
            out.push_back({TriggerEventKind::Stay, now[j].trigger, now[j].other, now[j].contacts});
            ++i;
            ++j;
        }
    }
    inside_ = std::move(now);
}

void TriggerTracker::forget(std::uint32_t object, std::vector<TriggerChange>& out) {
    auto gone = [object](const TriggerOverlap& o) { return o.trigger == object || o.other == object; };
    for (const TriggerOverlap& o : inside_)
        if (gone(o)) out.push_back({TriggerEventKind::Exit, o.trigger, o.other, 0});
    // Dropping the pairs keeps the next update from reporting their exits again; erase_if
    // preserves the order.
    std::erase_if(inside_, gone);
}

bool TriggerTracker::inside(std::uint32_t trigger, std::uint32_t other) const {
    // The contact count plays no part in the ordering, so 0 will do.
    TriggerOverlap key{trigger, other, 0};
    return std::binary_search(inside_.begin(), inside_.end(), key, before);
}

}  // namespace av::bullet
