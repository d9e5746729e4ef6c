#pragma once

#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QStyle;
class QToolButton;
class QVBoxLayout;

namespace vk {
class AppState;
class Regional;
}

namespace vk {

class WindowDrag;

// The base of every dialog of the organizer: no system frame, a title panel
// and a button panel in the current section colour (title text in the tab
// font colour) around a plain body, centred on the screen and scaled by the
// dialog scale of the options when shown, dragged by its panels and border,
// closed by Esc (which rejects). Colours and scale come from the shell the
// parent lives in (the standard look without one).
//
// Use: derive, put your controls into body() (it has a QVBoxLayout; replace
// it if you like), your buttons into buttonLayout(), call setTitle().
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

    QWidget *body() const { return m_body; }
    QWidget *titlePanel() const { return m_titlePanel; }
    QWidget *buttonPanel() const { return m_buttonPanel; }
    QHBoxLayout *buttonLayout() const { return m_buttonLayout; }
    // A button of the button panel (right-aligned, in the order added).
    QToolButton *addButton(const QString &text, const QString &icon, const QString &objectName);
    // A hint button at the left of the button panel showing one message.
    QToolButton *addHintButton(const QString &message, const QString &objectName = QStringLiteral("SpeedButtonHint"));

    // Any panel dragged like the title and button panels (drags the dialog).
    void makeDraggable(QWidget *w);
    // Paints the panels with the current section colour (done when shown).
    void applyColours();
    // "Stampa": the dialog as a picture scaled to fit the page, through the
    // print dialog; without printers, offered as a PDF file. The shell's
    // printing part does it (PrintPicture); without one, nothing happens.
    void printImage();
    // The display conventions of the shell the dialog lives in (the system's
    // for a dialog outside any shell).
    const Regional &regional() const;
    // Scale applied when the dialog was shown (percent). Every part of the
    // dialog follows it: fonts (also those a control set for itself), sizes
    // a control fixed, button pictures, check boxes; date pickers take the
    // width of their longest date. Shown again under another scale, the
    // dialog takes the new one.
    int appliedScale() const { return m_appliedScale; }
    // The widget whose shell gives colours and scale when the dialog has no
    // parent of its own (a dialog kept for the whole run).
    void setShellAnchor(QWidget *anchor);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A dialog that grows or shrinks while it shows (a wizard's next page,
    // more fields) keeps its centre where it was.
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scaleAndCentre(int scale);
    void applyScale(int percent);
    const AppState *shellState() const;

    QWidget *m_titlePanel;
    QLabel *m_titleLabel;
    QWidget *m_body;
    QWidget *m_buttonPanel;
    QHBoxLayout *m_buttonLayout;
    bool m_shownOnce = false;
    int m_appliedScale = 100;
    QSize m_baseSize;                 // natural size at 100 %
    bool m_ownFontsKnown = false;     // controls with a font size of their own found
    QStyle *m_indicators = nullptr;   // check boxes at the scale
    QPointer<QWidget> m_anchor;
    WindowDrag *m_drag;
};

} // namespace vk
