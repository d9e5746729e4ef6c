#include "platform/ui/Messages.h"

#include "platform/TextPreview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QPushButton>

namespace vk {

namespace {
Messages::Responder &responder()
{
    static Messages::Responder r;
    return r;
}

QMessageBox::Icon iconOf(Messages::Kind k)
{
    switch (k) {
    case Messages::Kind::Question: return QMessageBox::Question;
    case Messages::Kind::Information: return QMessageBox::Information;
    case Messages::Kind::Warning: return QMessageBox::Warning;
    case Messages::Kind::Error: return QMessageBox::Critical;
    case Messages::Kind::Input: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}
// A text written in lines keeps them: the box is as wide as its longest
// line (as far as the screen allows) instead of breaking each line where
// the box's own width would ("il programma del / giorno considerando").
void keepLinesWhole(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    // The box itself allows at most the screen less 480 pixels (and 1000).
    const int room = screen ? qMin(screen->availableGeometry().width() - 480, 1000) - 120 : 500;
    label->setMinimumWidth(qMax(0, qMin(widest + 4, room)));
}
} // namespace

void Messages::setResponder(Responder r) { responder() = std::move(r); }
bool Messages::hasResponder() { return bool(responder()); }

Messages::Answer Messages::ask(const Request &r, QWidget *parent, bool secret)
{
    if (responder())
        return responder()(r);
    if (!parent)
        parent = QApplication::activeWindow();
    const QString caption = r.caption.isEmpty() ? appCaption() : r.caption;
    if (r.kind == Kind::Input) {
        bool ok = false;
        const QString t = QInputDialog::getText(parent, caption, r.text, secret ? QLineEdit::Password : QLineEdit::Normal,
                                                    r.inputValue, &ok);
        return {ok, t};
    }
    // Texts break their lines with a carriage return; the box wants "\n".
    QString shown = r.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A text from the archive (a description, an attachment) may be of any
    // size: the box shows a bounded share of it.
    shown = textpreview::message(shown);
    QMessageBox box(iconOf(r.kind), caption, shown, QMessageBox::NoButton, parent);
    keepLinesWhole(box, shown);
    if (r.kind == Kind::Question || r.inputValue == QLatin1String("yesno")) {
        QPushButton *yes = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return {box.clickedButton() == yes, {}};
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return {true, {}};
}

bool Messages::question(const QString &text, QWidget *parent, const QString &caption)
{
    return ask({Kind::Question, text, caption, {}}, parent).accepted;
}

bool Messages::warningQuestion(const QString &text, QWidget *parent, const QString &caption)
{
    // A warning icon with Yes/No buttons.
    return ask({Kind::Warning, text, caption, QStringLiteral("yesno")}, parent).accepted;
}

void Messages::information(const QString &text, QWidget *parent, const QString &caption)
{
    ask({Kind::Information, text, caption, {}}, parent);
}

void Messages::warning(const QString &text, QWidget *parent, const QString &caption)
{
    ask({Kind::Warning, text, caption, {}}, parent);
}

void Messages::error(const QString &text, QWidget *parent, const QString &caption)
{
    ask({Kind::Error, text, caption, {}}, parent);
}

bool Messages::input(const QString &prompt, QString &value, QWidget *parent, const QString &caption)
{
    const Answer a = ask({Kind::Input, prompt, caption, value}, parent);
    if (a.accepted)
        value = a.text;
    return a.accepted;
}

bool Messages::secretInput(const QString &prompt, QString &value, QWidget *parent, const QString &caption)
{
    const Answer a = ask({Kind::Input, prompt, caption, {}}, parent, true);
    value = a.accepted ? a.text : QString();
    return a.accepted;
}

} // namespace vk
