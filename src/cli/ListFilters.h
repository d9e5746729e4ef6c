#pragma once

#include "agenda/SectionFilter.h"
#include "cli/CommandArgs.h"
#include "contacts/ContactFilter.h"
#include "todo/TodoFilter.h"

namespace vk::cli {

// The list filters of the sections as command-line options, for the
// commands that write a section's list (print, document): the search text
// is the first free argument after the command's own, the rest are options.
//   appointments: [--field description|notes] [--from D --to D] [--month 1-12]
//                 [--weekday NOME] [--asc|--desc]
//   contacts:     [--field CAMPO] [--group G] [--order name|insertion] [--desc]
//   to-do:        [--field description|note] [--state all|done|open] [--group G]
//                 [--order priority|percent|name|insertion] [--asc|--desc]
struct FilterOptions {
    QStringList switches;
    QStringList values;
};
FilterOptions sectionFilterOptions();
FilterOptions contactFilterOptions();
FilterOptions todoFilterOptions();

// Each false after printing the reason (code is the exit code).
bool sectionFilterFrom(Context &ctx, Kind kind, const Args &args, const QString &text, SectionFilter *filter,
                       int &code);
bool contactFilterFrom(Context &ctx, const Args &args, const QString &text, ContactFilter *filter, int &code);
bool todoFilterFrom(Context &ctx, const Args &args, const QString &text, TodoFilter *filter, int &code);

// "oneshot", "yearly", "monthly", "weekly"; false when unknown.
bool kindFromName(const QString &name, Kind *kind);

} // namespace vk::cli
