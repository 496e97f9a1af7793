#pragma once

#include <QObject>

// Keeps a menu that Alt and a letter opened from closing at once when a screen reader
// listens to the keys. Qt's accessibility bridge holds each key press until the screen reader
// has heard of it, but lets the letter's shortcut through at once: Alt+G opens the game menu
// at the G, and the Alt press, handed back a moment later to the window it was meant for,
// reaches the menu now open there, and a menu closes on Alt. On a busy machine that moment
// is long enough for the menu to close before the student's next key, which then lands in the
// exam window instead. Such a late Alt is dropped; an Alt pressed in the open menu, which the
// window system gives the menu itself, still closes it.
class LateAltGuard : public QObject
{
public:
    explicit LateAltGuard(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
