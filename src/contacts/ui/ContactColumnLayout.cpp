/*
 * Keeps the grid's column order, widths and visibility in line with a list of ContactColumn. It
 * switches the grid to a narrow mode when the first column alone would fill the panel. m_layout
 * holds the wide-mode layout, and user resizes and moves update it from the header except while
 * decide applies it or the grid is narrow. Layouts are read from and written to a designed file
 * and a user file in the work folder.
 */
#include "contacts/ui/ContactColumnLayout.h"

#include "contacts/ContactList.h"
#include "contacts/ui/ContactModel.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>

namespace vk {

ContactColumnLayout::ContactColumnLayout(QTableView *grid, ContactModel *model, std::function<int()> panelWidth,
                                         QObject *parent)
    : QObject(parent), m_grid(grid), m_model(model), m_panelWidth(std::move(panelWidth))
{
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &ContactColumnLayout::changedByUser);
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, &ContactColumnLayout::changedByUser);
}

void ContactColumnLayout::apply(const QVector<ContactColumn> &columns)
{
    m_layout = columns;
    m_model->setColumnLooks(columns);
    decide(true);
}

void ContactColumnLayout::changedByUser()
{
    // Header signals fired by decide itself, or during narrow mode, must not overwrite the stored
    // layout.
    if (m_applying || m_narrow)
        return;
    m_layout = current();
}

QVector<ContactColumn> ContactColumnLayout::current() const
{
    // In narrow mode the header no longer shows the real widths or visibility, so the stored
    // layout is returned.
    if (m_narrow)
        return m_layout;
    QVector<ContactColumn> out;
    const QHeaderView *header = m_grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        ContactColumn c = m_model->columnLooks().at(logical);
        c.width = header->sectionSize(logical);
        c.visible = !header->isSectionHidden(logical);
        out << c;
    }
    return out;
}

void ContactColumnLayout::fitToText()
{
    const QFontMetrics fm(m_grid->font());
    const QFontMetrics hfm(m_grid->horizontalHeader()->font());
    // At most one page of rows is measured, which bounds the work on long lists.
    const int rows = qMin(m_model->rowCount(), int(ContactList::PageSize));
    for (ContactColumn &col : m_layout) {
        const int c = m_model->columnOf(col.field);
        // Fields the model doesn't know, and the notes column, keep their width.
        if (c < 0 || c == m_model->notesColumn())
            continue;
        int w = hfm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < rows; ++r)
            w = qMax(w, fm.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()));
        // The width is the widest of the header text and the cell texts, plus 10 pixels.
        col.width = w + 10;
    }
    decide(true);
}

void ContactColumnLayout::writeDesigned(const QString &workFolder)
{
    contactcolumns::write(contactcolumns::designedFile(workFolder), contactcolumns::designed());
}

void ContactColumnLayout::readSaved(const QString &workFolder)
{
    if (const auto cols = contactcolumns::read(contactcolumns::userFile(workFolder)))
        apply(*cols);
}

bool ContactColumnLayout::save(const QString &workFolder, QString *path) const
{
    *path = contactcolumns::userFile(workFolder);
    // path must not be null; it receives the user file's path even when writing fails.
    return contactcolumns::write(*path, current());
}

void ContactColumnLayout::restoreDesigned(const QString &workFolder)
{
    if (const auto cols = contactcolumns::read(contactcolumns::designedFile(workFolder)))
        apply(*cols);
    // The user file is removed even when the designed file can't be read, so the next readSaved
    // finds nothing.
    QFile::remove(contactcolumns::userFile(workFolder));
}

void ContactColumnLayout::decide(bool force)
{
    if (m_layout.isEmpty())
        return;
    // The grid is narrow when the first column plus 30 pixels doesn't fit. A 400-pixel first
    // column in a 420-pixel panel gives 430 >= 420, so only that column shows, stretched, with the
    // header hidden.
    const bool narrow = m_layout.front().width + 30 >= m_panelWidth();
    // Without force, nothing is reapplied while the mode stays the same.
    if (narrow == m_narrow && !force)
        return;
    m_narrow = narrow;
    QHeaderView *header = m_grid->horizontalHeader();
    m_applying = true;
    for (int visual = 0; visual < m_layout.size(); ++visual) {
        const ContactColumn &col = m_layout.at(visual);
        const int logical = m_model->columnOf(col.field);
        if (logical < 0)
            continue;
        // Moves each field the model knows to its position in the layout.
        header->moveSection(header->visualIndex(logical), visual);
        header->setSectionHidden(logical, narrow ? visual > 0 : !col.visible);
        // In narrow mode the first column's width is left to the stretch of the last section.
        if (!narrow || visual > 0)
            header->resizeSection(logical, col.width);
    }
    header->setStretchLastSection(narrow);
    header->setVisible(!narrow);
    m_applying = false;
    // Tells listeners which mode the grid is now in.
    emit dressed(narrow);
}

} // namespace vk
