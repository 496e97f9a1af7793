#include "CaretRest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CaretRest::CaretRest(QObject *parent, int restAfterMs) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(restAfterMs);
    connect(&m_idle, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    m_idle.start();
}

CaretRest::~CaretRest()
{
    // As the application's child, this goes after the application itself: nothing to give back.
    if (QCoreApplication::instance())
        wake();
}

// Typing and clicking set the caret blinking again; a turn of the wheel over the questions
// moves no caret, and leaves it at rest.
bool CaretRest::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // a shortcut's key never arrives as a key press
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        wake();
        m_idle.start();
        break;
    default:
        break;
    }
    return false;
}

void CaretRest::rest()
{
    if (m_resting)
        return;
    QStyleHints *hints = QGuiApplication::styleHints();
    m_flashTime = hints->cursorFlashTime();
    m_resting = true;
    // A flash time of zero stops every caret's timer, and each caret is drawn shown.
    hints->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}
