/*
 * Builds the migration notice dialog: a picture beside a read-only notice text, a "Non mostrare
 * più" check box and two buttons. "Chiudi" accepts the dialog. The download button asks for
 * confirmation and then hands the fixed address to the desktop. Callers read stopShowing() after
 * the dialog has finished.
 */
#include "store/ui/MigrationNoticeDialog.h"

#include "platform/gui/Desktop.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
QString noticeText()
{
    return QStringLiteral(
        "Ciao!\n\n"
        "Nella cartella di lavoro ho trovato gli archivi di una installazione di una versione "
        "precedente di Velmora Organizer.\n\n"
        "Questa versione non legge e non converte gli archivi delle versioni precedenti: "
        "i tuoi dati sono ancora lì, intatti, ma per vederli qui bisogna prima convertirli.\n\n"
        "Per farlo c'è Velmora Migrator, un programma a parte che converte i vecchi archivi "
        "in pochi clic.\n\n"
        "Buona migrazione!");
}
} // namespace

MigrationNoticeDialog::MigrationNoticeDialog(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("TMigrationInfoForm"));
    setTitle(QStringLiteral("Informazioni importanti su questo aggiornamento"));

    auto *row = new QHBoxLayout;
    auto *picture = new QLabel(body());
    picture->setObjectName(QStringLiteral("ImageMigrator"));
    // The 32-pixel icon pixmap is scaled up to 64×64, keeping its aspect ratio with smooth
    // filtering.
    picture->setPixmap(icons::get(QStringLiteral("message")).pixmap(32, 32).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    makeDraggable(picture);
    row->addWidget(picture);

    m_text = new QTextBrowser(body());
    m_text->setObjectName(QStringLiteral("MemoInfo"));
    m_text->setReadOnly(true);
    m_text->setPlainText(noticeText());
    m_text->setMinimumSize(380, 220);
    row->addWidget(m_text, 1);
    // The cast relies on body() already having a QVBoxLayout; the picture-and-text row is appended
    // below whatever it holds.
    static_cast<QVBoxLayout *>(body()->layout())->addLayout(row);

    m_stopInfo = new QCheckBox(QStringLiteral("Non mostrare più"), buttonPanel());
    m_stopInfo->setObjectName(QStringLiteral("CheckBoxStopInfo"));
    // Inserted at index 0, so the check box sits first in the button layout, before the buttons
    // added next.
    buttonLayout()->insertWidget(0, m_stopInfo);

    m_download = addButton(QStringLiteral("Scarica Velmora Migrator"), QStringLiteral("web"),
                           QStringLiteral("SpeedButton1"));
    m_close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton3"));
    connect(m_download, &QToolButton::clicked, this, &MigrationNoticeDialog::download);
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
}

bool MigrationNoticeDialog::stopShowing() const { return m_stopInfo->isChecked(); }

QString MigrationNoticeDialog::downloadAddress()
{
    return QStringLiteral("https://velmora.example/migrator");
}

void MigrationNoticeDialog::download()
{
    // Nothing opens unless the user answers yes.
    if (Messages::question(QStringLiteral("Vuoi visitare il sito di Velmora Organizer?"), this))
        desktop::open(downloadAddress());
}

} // namespace vk
