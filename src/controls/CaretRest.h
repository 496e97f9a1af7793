#pragma once

#include <QObject>
#include <QTimer>

// The caret of a blank stops blinking a while after the student's last key or click, and
// stays shown, as the caret of the desktop's own text fields does (GTK stops it after ten
// seconds): a student who reads the questions for minutes has nothing blinking at the edge of
// sight, and the window is not composed again twice a second for a caret nobody is using. A
// key or a click sets it blinking again at the desktop's rate.
class CaretRest : public QObject
{
    Q_OBJECT
public:
    static constexpr int RestAfterMs = 10000;

    explicit CaretRest(QObject *parent = nullptr, int restAfterMs = RestAfterMs);
    // Gives the desktop's blinking back.
    ~CaretRest() override;

    bool resting() const { return m_resting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rest();
    void wake();

    QTimer m_idle;
    int m_flashTime = 0; // the desktop's, kept while the caret rests
    bool m_resting = false;
};
