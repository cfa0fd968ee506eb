#pragma once
#include <QFile>
#include <QString>

#include "common/fixtures.h"

// Helpers of the settings tests.
namespace settings_test {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void copyFixture(const testing_support::TempDataFolder& folder, const QString& fixture,
                        const QString& name)
{
    writeBytes(folder.file(name), readBytes(testing_support::testData(fixture)));
}

} // namespace settings_test

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

namespace settings_test {

// A key pressed and released on a control, as the keyboard sends it.
inline void typeKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Deletes the windows closed so far (their deferred deletion).
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs `action` on the modal dialog as soon as it is shown; a dialog that does not show up is
// reported and nothing is left waiting.
inline void onModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            action(modal);
            return;
        }
        ADD_FAILURE() << "no modal dialog shown";
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        }
    });
}

template <class T>
T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

} // namespace settings_test
