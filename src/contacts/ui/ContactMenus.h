#pragma once

#include "contacts/ContactFilter.h"
#include "contacts/ui/ContactExport.h"

#include <QObject>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;
class QWidget;

namespace vk {

struct Contact;

// The popup menus of the address book, built once: the order of the list,
// the columns of the wide grid, the attachments of the selected contact,
// the kind of appointment to add for it, and the export forms. Each says
// what was chosen; the attachments open by themselves.
class ContactMenus : public QObject {
    Q_OBJECT
public:
    struct Sources {
        // The text of a column of the selected row ("" without rows).
        std::function<QString(const QString &column)> listedText;
        // The selected contact as stored, for the attachment captions.
        std::function<std::optional<Contact>()> current;
        QString programFolder;
    };
    ContactMenus(Sources sources, QWidget *parent);

    QMenu *order() const { return m_order; }
    QMenu *columns() const { return m_columns; }
    QMenu *attachments() const { return m_attachments; }
    QMenu *appointment() const { return m_appointment; }
    QMenu *exports() const { return m_export; }

    // Opens menu right under the button.
    static void popup(QMenu *menu, QToolButton *under);

signals:
    void orderChosen(ContactFilter::Order order, bool descending);
    void saveColumnsChosen();
    void designedColumnsChosen();
    void fitColumnsChosen();
    // 'O', 'Y', 'M' or 'W'.
    void appointmentChosen(QChar kind);
    void exportChosen(contactexport::ExportLayout layout);

private:
    void buildOrder(QWidget *parent);
    void buildColumns(QWidget *parent);
    void buildAttachments(QWidget *parent);
    void buildAppointment(QWidget *parent);
    void buildExport(QWidget *parent);
    void prepareAttachments();

    Sources m_sources;
    QMenu *m_order = nullptr;
    QMenu *m_columns = nullptr;
    QMenu *m_attachments = nullptr;
    QMenu *m_appointment = nullptr;
    QMenu *m_export = nullptr;
};

} // namespace vk
