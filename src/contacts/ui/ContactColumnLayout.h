#pragma once

#include "contacts/ContactColumns.h"

#include <QObject>
#include <QVector>

#include <functional>

class QTableView;

namespace vk {

class ContactModel;

// The columns of the address book's grid: their order, widths and looks as
// a layout has them, and the two ways the grid shows them. Narrow (the
// first column alone, without title row) when the list's panel is at most
// 30 pixels wider than that column, the usual case beside the card; wide
// (every column the layout shows) otherwise. While the list is wide the
// user's moves and widths become the layout that "Salva larghezza e
// posizione" writes.
class ContactColumnLayout : public QObject {
    Q_OBJECT
public:
    // panelWidth: the width the list has now.
    ContactColumnLayout(QTableView *grid, ContactModel *model, std::function<int()> panelWidth,
                        QObject *parent = nullptr);

    // A layout read from its file (or the designed one) applied.
    void apply(const QVector<ContactColumn> &columns);
    // The layout of the list as it is now.
    QVector<ContactColumn> current() const;
    // Every column as wide as its title and the text of the first page.
    void fitToText();
    // The layout files of the work folder: the designed one written at
    // start, for "Ripristina valori predefiniti"; the user's one read when
    // the grid is first shown. save() is "Salva larghezza e posizione"
    // (false when the file could not be written, path set to it);
    // restoreDesigned() drops the user's file.
    static void writeDesigned(const QString &workFolder);
    void readSaved(const QString &workFolder);
    bool save(const QString &workFolder, QString *path) const;
    void restoreDesigned(const QString &workFolder);
    bool isNarrow() const { return m_narrow; }
    // Narrow or wide for the panel's width now; the grid is dressed again
    // when that changes, or always with force (a reset of the model forgets
    // the columns' looks).
    void decide(bool force = false);

signals:
    // The grid was dressed again, narrow or wide.
    void dressed(bool narrow);

private:
    void changedByUser();

    QTableView *m_grid;
    ContactModel *m_model;
    std::function<int()> m_panelWidth;
    QVector<ContactColumn> m_layout;
    bool m_narrow = false;
    bool m_applying = false;
};

} // namespace vk
