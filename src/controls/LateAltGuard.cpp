#include "LateAltGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

LateAltGuard::LateAltGuard(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool LateAltGuard::eventFilter(QObject *watched, QEvent *event)
{
    // The bridge hands a held press back as a posted event to the window it came to; what
    // the window system delivers is spontaneous.
    if (event->type() != QEvent::KeyPress || event->spontaneous() || !watched->isWindowType() ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
        return false;
    const QWidget *popup = QApplication::activePopupWidget();
    return popup && popup->windowHandle() != watched;
}
