#pragma once

#include "agenda/SectionFilter.h"

#include <QChar>

namespace vk {

// Asked of an appointment section (kind 'O', 'Y', 'M' or 'W'): the filter
// its list shows at this moment (search, filters of the kind, order) and
// the date pattern of its "Data" column, so that a printed or written list
// holds exactly its rows. The section fills the fields and answers true.
struct SectionListRequest {
    QChar kind;
    SectionFilter *filter = nullptr;
    QString *datePattern = nullptr;
};

} // namespace vk
