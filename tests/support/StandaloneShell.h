#pragma once

// A shell for the tests that drive one part without the main window: it owns
// the shared state, records what the part asks of it, and answers the rest
// with nothing. Parts living in it (children of it) find it as their shell.

#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/ShellPart.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QList>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

namespace vk::test {

class StandaloneShell : public QWidget, public Shell {
public:
    AppState &state() override { return m_state; }
    QWidget *dialogParent() override { return this; }
    int activeSection() const override { return active; }
    void setActiveSection(int index) override { active = index; }
    void runTabChange() override { ++tabChanges; }
    void setCaption(const QString &text) override { caption = text; }
    void relayout() override { ++relayouts; }
    void reloadSettings() override
    {
        m_state.readSettings();
        for (ShellPart *p : parts())
            p->settingsLoaded();
    }
    void showTableMenu(const QPoint &) override {}
    void showHint(const QString &) override {}
    QAbstractButton *titleButton(TitleButton) override { return nullptr; }
    QGroupBox *addOptionsBox(const QString &title, const QString &name, bool) override
    {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(name);
        return box;
    }
    QGroupBox *specialGroup(const QString &name) override
    {
        if (auto *box = findChild<QGroupBox *>(name))
            return box;
        auto *box = new QGroupBox(this);
        box->setObjectName(name);
        if (name == QLatin1String("GroupBox_Varie"))
            new QVBoxLayout(box);
        return box;
    }
    QMenu *addSpecialMenu(const QString &title, const QString &name, const QString &) override
    {
        auto *menu = new QMenu(title, this);
        menu->setObjectName(name);
        return menu;
    }
    void setTrayAnimation(bool on) override { trayAnimating = on; }
    void restoreFromTray() override {}
    void comeForward() override {}
    bool requestExit() override { return mayLeave(Leave::Exit); }
    void terminateNow() override { terminated = true; }
    bool terminateRequested() const override { return terminated; }

    // The parts hearing the hooks (sections add themselves when built on it).
    QList<ShellPart *> hooked;

    int active = int(ColourSlot::Agenda);
    int tabChanges = 0;
    int relayouts = 0;
    QString caption;
    bool trayAnimating = false;
    bool terminated = false;

protected:
    QList<ShellPart *> parts() const override { return hooked + services(); }
    void applyReadOnly(bool) override {}

private:
    AppState m_state;
};

// Keeps a copy of every request of one type handed through the shell.
template <typename R> class RequestLog : public QObject {
public:
    explicit RequestLog(Shell &shell)
    {
        shell.watch<R>(this, [this](const R &r) { seen.append(r); });
    }
    int count() const { return int(seen.size()); }
    const R &last() const { return seen.last(); }
    QList<R> seen;
};

} // namespace vk::test
