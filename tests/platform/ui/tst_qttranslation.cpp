/*
 * Checks qttranslation::install. Given an empty folder it returns false and Qt keeps its English
 * texts. Otherwise Qt's standard buttons, a question box and the type column of the file chooser
 * come out in Italian. The chooser tests post a zero-delay timer before calling
 * Choosers::openFile, so the lambda runs inside the chooser's modal loop, inspects it, and closes
 * it so that openFile returns. Test functions run in declaration order, and the English check
 * comes first, before any install succeeds.
 */
#include "platform/QtTranslation.h"
#include "platform/ui/Choosers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vk;

namespace {
// Builds a throwaway box holding just that button and returns its label without the '&' marking
// the shortcut letter, so labels compare as plain words.
QString textOf(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text().remove(QLatin1Char('&'));
}
} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT
private slots:
    // Without the translation file Qt keeps its English texts and the
    // program goes on.
    void missingFileLeavesEnglish()
    {
        QTemporaryDir empty;
        // This must run before any successful install: once the Italian texts are loaded, the
        // English check below would no longer hold.
        QVERIFY(!qttranslation::install(*qApp, empty.path()));
        QCOMPARE(textOf(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    }

    void standardButtonsSpeakItalian_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Sì");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("No");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Annulla");
        QTest::newRow("close") << int(QDialogButtonBox::Close) << QStringLiteral("Chiudi");
        QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("Apri");
        QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("Salva");
    }
    void standardButtonsSpeakItalian()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QVERIFY(qttranslation::install(*qApp));
        // Both calls must return true; the button text checked next shows that the second call
        // changed nothing.
        QVERIFY(qttranslation::install(*qApp)); // a second call changes nothing
        QCOMPARE(textOf(QDialogButtonBox::StandardButton(button)), text);
    }

    // A question box with Qt's standard buttons, as Qt builds it.
    void questionBoxSpeaksItalian()
    {
        QVERIFY(qttranslation::install(*qApp));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora Organizer"), QStringLiteral("Continuare?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList texts;
        // The order of box.buttons() is not fixed, so the texts are sorted before comparing.
        for (QAbstractButton *b : box.buttons())
            texts << b->text().remove(QLatin1Char('&'));
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("Annulla"), QStringLiteral("No"), QStringLiteral("Sì")}));
    }

    // The file choosers' "Tipo" column speaks Italian too (Qt's translation
    // leaves "Folder").
    void fileChooserTypesSpeakItalian()
    {
        QVERIFY(qttranslation::install(*qApp));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Documenti")));
        QFile note(QDir(dir.path()).filePath(QStringLiteral("nota.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        QStringList types;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto *model = d->findChild<QFileSystemModel *>();
            QVERIFY(model);
            const QModelIndex root = model->index(dir.path());
            // QTRY because the file system model lists the folder in the background; the two rows
            // are the folder and the text file.
            QTRY_COMPARE(model->rowCount(root), 2);
            for (const QString &name : {QStringLiteral("Documenti"), QStringLiteral("nota.txt")})
                types << model->index(QDir(dir.path()).filePath(name), 2).data().toString();
            // Rejecting the chooser lets openFile return; its result is not needed here.
            d->reject();
        });
        Choosers::openFile(QStringLiteral("Apri"), dir.path(), QString());
        // The folder's type is expected translated as "Cartella", and the .txt file's type as
        // "File TXT".
        QCOMPARE(types, (QStringList{QStringLiteral("Cartella"), QStringLiteral("File TXT")}));
    }

    // A file name typed with double quotes in it is taken as the file it
    // names ("Allega un file").
    void typedNameWithQuotesIsTaken()
    {
        QTemporaryDir dir;
        // The file really exists with the quotes in its name, so the typed name can only be taken
        // if the quotes are kept as part of it.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("preventivo \"casa\".txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("preventivo \"casa\".txt"));
            // A refusal would come as Qt's own message box: closed, and the
            // chooser with it, so that the test ends.
            QTimer::singleShot(500, d, [d] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->reject();
                // The chooser is rejected on the next pass of the loop; with d as context the
                // timer is dropped if the chooser is already gone.
                QTimer::singleShot(0, d, &QDialog::reject);
            });
            // Return accepts the typed name; if it is taken, the chooser closes with that file.
            QTest::keyClick(name, Qt::Key_Return);
            // Still open means the name was not taken; rejecting lets the comparison below fail
            // instead of hanging.
            if (d->isVisible())
                d->reject();
        });
        // openFile must return the full path of the file made above, quotes included.
        QCOMPARE(Choosers::openFile(QStringLiteral("Allega file"), dir.path(), QString()), path);
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
