/*
 * Sorts the positions 0..n-1 of the keys with DayFilter::listsBefore, so callers reorder their
 * rows once without copying them into the sort.
 */
#include "agenda/DayLists.h"

#include <algorithm>
#include <numeric>

namespace vk::daylists {

std::vector<qsizetype> order(const std::vector<DayFilter::ListKey> &keys)
{
    std::vector<qsizetype> places(keys.size());
    std::iota(places.begin(), places.end(), 0);
    std::sort(places.begin(), places.end(), [&keys](qsizetype x, qsizetype y) {
        return DayFilter::listsBefore(keys[size_t(x)], keys[size_t(y)]);
    });
    return places;
}

} // namespace vk::daylists
