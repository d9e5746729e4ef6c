#include "contacts/ui/ContactSearchBar.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ListGrid.h"
#include "shell/AppState.h"
#include "store/Groups.h"
#include "shell/ui/GroupFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
const ToolButtonLook SmallLook{16, true};
} // namespace

ContactSearchBar::ContactSearchBar(AppState &state, QWidget *parent) : QWidget(parent)
{
    auto *bar = this;
    setObjectName(QStringLiteral("Panel_FullName"));
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto *row1 = new QWidget(bar);
    auto *h = new QHBoxLayout(row1);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("Edit_ragsoc"));
    m_find->setToolTip(QStringLiteral("Testo da cercare"));
    m_find->setPlaceholderText(QStringLiteral("Cerca"));
    m_find->setMinimumWidth(70);
    h->addWidget(m_find, 2);
    m_findKind = new QComboBox(bar);
    m_findKind->setObjectName(QStringLiteral("ComboBox_KindFindContact"));
    m_findKind->setToolTip(QStringLiteral("Campo di ricerca"));
    for (const ContactFieldInfo &f : contactFields())
        m_findKind->addItem(f.caption);
    h->addWidget(m_findKind);
    m_autoFind = new QCheckBox(QStringLiteral("Ricerca automatica"), bar);
    m_autoFind->setObjectName(QStringLiteral("CheckBoxAutoFindContact"));
    m_autoFind->setToolTip(QStringLiteral("Ricerca automatica"));
    m_autoFind->setChecked(true);
    h->addWidget(m_autoFind);
    m_clearName = toolButton(bar, QStringLiteral("SpeedButtonClearName"), QStringLiteral("clear"),
                             QStringLiteral("Cancella il testo da cercare"), QString(), SmallLook);
    m_emptyField = toolButton(bar, QStringLiteral("SpeedButtonCampoVuoto"), QStringLiteral("visible"),
                              QStringLiteral("Cerca chi ha il campo di ricerca vuoto"), QString(), SmallLook);
    h->addWidget(m_clearName);
    h->addWidget(m_emptyField);
    // The group field and the list's own buttons on a second row.
    auto *row2 = new QWidget(bar);
    h = new QHBoxLayout(row2);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);

    GroupFieldNames names;
    names.section = groups::Contacts;
    names.combo = QStringLiteral("ComboBox_Contact_Group");
    names.label = QStringLiteral("LabelGruppoContatti");
    names.addButton = QStringLiteral("SpeedButton_AddGroup");
    names.removeButton = QStringLiteral("SpeedButtonDelGroup");
    names.clearButton = QStringLiteral("SpeedButtonClearGroup");
    names.clearHint = QStringLiteral("Cancella il testo da cercare nel campo gruppo");
    m_group = new GroupFilterBar(state, names, row2);
    h->addWidget(m_group, 1);
    m_emptyGroup = toolButton(bar, QStringLiteral("SpeedButtonGruppoVuoto"), QStringLiteral("visible"),
                              QStringLiteral("Cerca chi ha il campo gruppo vuoto"), QString(), SmallLook);
    h->addWidget(m_emptyGroup);
    h->addSpacing(6);
    m_attach = toolButton(bar, QStringLiteral("SpeedButton_ApriAllegato"), QStringLiteral("attach"),
                          QStringLiteral("Lista allegati"), QStringLiteral("Allegati"), SmallLook);
    m_attach->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h->addWidget(m_attach);
    m_showCard = toolButton(bar, QStringLiteral("SpeedButton_Scheda"), QStringLiteral("card"),
                            QStringLiteral("Mostra la scheda del contatto selezionato"), QString(), SmallLook);
    m_showCard->hide();
    h->addWidget(m_showCard);
    m_columnsButton = toolButton(bar, QStringLiteral("SpeedButtonShowColonne"), QStringLiteral("list"),
                                 QStringLiteral("Permette di salvare la posizione e la larghezza delle colonne"),
                                 QString(), SmallLook);
    h->addWidget(m_columnsButton);
    m_countPanel = listgrid::counterLabel(bar, QStringLiteral("Panel_Conteggio_Contatti"));
    h->addWidget(m_countPanel);
    rows->addWidget(row1);
    rows->addWidget(row2);

    connect(m_find, &QLineEdit::textChanged, this, &ContactSearchBar::searchEdited);
    connect(m_find, &QLineEdit::returnPressed, this, &ContactSearchBar::searchEntered);
    connect(m_findKind, &QComboBox::currentIndexChanged, this, &ContactSearchBar::searchEdited);
    connect(m_findKind, &QComboBox::activated, m_find, [this] { m_find->setFocus(); });
    connect(m_autoFind, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            Messages::information(QStringLiteral("Hai disattivato la ricerca automatica mentre digiti. \n"
                                                 "Per avviare la ricerca premi il tasto INVIO nella casella di ricerca."),
                                  this);
        m_find->setFocus();
    });
    connect(m_clearName, &QToolButton::clicked, this, &ContactSearchBar::clearRequested);
    connect(m_emptyField, &QToolButton::clicked, this, [this] { m_find->setText(groups::emptyFilter()); });
    connect(m_group, &GroupFilterBar::filterChanged, this, [this] {
        updateGroupButton();
        emit groupChanged();
    });
    connect(m_emptyGroup, &QToolButton::clicked, this,
            [this] { m_group->combo()->setEditText(groups::emptyFilter()); });
    connect(m_attach, &QToolButton::clicked, this, &ContactSearchBar::attachmentsRequested);
    connect(m_showCard, &QToolButton::clicked, this, &ContactSearchBar::cardRequested);
    connect(m_columnsButton, &QToolButton::clicked, this, &ContactSearchBar::columnsRequested);
}

void ContactSearchBar::fill(ContactFilter &f) const
{
    f.text = m_find->text();
    f.field = contactFields().at(qMax(0, m_findKind->currentIndex())).field;
    f.group = m_group->text();
}

bool ContactSearchBar::searchesAsTyped() const { return m_autoFind->isChecked(); }

void ContactSearchBar::clear()
{
    {
        const QSignalBlocker block(m_find);
        m_find->clear();
    }
    m_autoFind->setChecked(true);
    m_clearName->setEnabled(false);
    m_emptyField->setEnabled(true);
}

void ContactSearchBar::searchName(const QString &text)
{
    {
        const QSignalBlocker b1(m_find), b2(m_findKind);
        m_findKind->setCurrentIndex(0);
        m_find->setText(text);
    }
    m_group->setTextQuietly(QString());
}

void ContactSearchBar::searchGroup(const QString &text)
{
    {
        const QSignalBlocker b(m_find);
        m_find->clear();
    }
    m_group->setTextQuietly(text);
}

void ContactSearchBar::updateButtons()
{
    m_clearName->setEnabled(!m_find->text().isEmpty());
    ContactFilter f;
    fill(f);
    m_emptyField->setEnabled(!f.emptyFieldSearch());
}

void ContactSearchBar::updateGroupButton()
{
    m_emptyGroup->setEnabled(!groups::isEmptyGroupFilter(groups::Contacts, m_group->text()));
}

} // namespace vk
