#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

namespace vk::test {

// The control called name inside parent. A missing one ends the run with
// its name: a renamed control is a broken test, not a failed check.
template <typename T = QWidget> T *child(const QObject *parent, const QString &name)
{
    T *c = parent->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

template <typename T = QWidget> T *child(const QObject &parent, const QString &name)
{
    return child<T>(&parent, name);
}

} // namespace vk::test
