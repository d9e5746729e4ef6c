#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace vk {

// One column of the contacts grid as the layout files keep it.
struct ContactColumn {
    enum class Align { Left, Centre, Right };
    QString field;   // column of VLcon63, or "Presenza" for the note picture
    QString title;
    int width = 100;
    Align align = Align::Left;
    bool visible = true;
    bool operator==(const ContactColumn &) const = default;
};

// The column layouts of the contacts grid: sContactVertical (the user's,
// written by "Salva larghezza e posizione") and sContactVertical.def (the
// layout as designed, written at every start), both in the work folder.
// The files are text, one column per line in display order:
//   field <TAB> title <TAB> width <TAB> left|centre|right <TAB> 1|0
namespace contactcolumns {

QVector<ContactColumn> designed();
QString userFile(const QString &workFolder);
QString designedFile(const QString &workFolder);

// False when the file cannot be written.
bool write(const QString &path, const QVector<ContactColumn> &columns);
// Nothing when the file is missing or unreadable. Lines naming no column of
// the grid (or one already read) are skipped; columns the file lacks come
// last as designed, so that every column of the grid is there once.
std::optional<QVector<ContactColumn>> read(const QString &path);

} // namespace contactcolumns
} // namespace vk
