#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>

class QLabel;

namespace vk {

class Database;

// The "Inserimenti" tab of the agenda's side panel: one label per archive
// ("Giornalieri: 12", ... "Deposito: 3") kept up to date by the archive
// counters; a click on a label asks for the add dialog of that kind
// (addRequested), the deposit for its window.
class InsertCounters : public QWidget {
    Q_OBJECT
public:
    explicit InsertCounters(QWidget *parent = nullptr);

    // Counts the archives no section has counted yet. A label shows no
    // number until its archive is counted.
    void countMissing(Database &db);
    QLabel *label(QChar kind) const { return m_labels.value(kind); }
    // One kind's total, as a section counted it.
    void setTotal(QChar kind, qint64 total);

signals:
    // kind: "O", "Y", "M", "W", "L", "N", "C" or "D".
    void counterClicked(QChar kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QChar, QLabel *> m_labels;
    QSet<QChar> m_counted;
};

} // namespace vk
