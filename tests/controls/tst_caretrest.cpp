// The caret of a blank rests, shown and still, once the student leaves the keys and the mouse
// alone, and blinks again at the next key, click or shortcut.
#include "common/KelvoTest.h"
#include "controls/CaretRest.h"

#include <QLineEdit>
#include <QShortcut>
#include <QStyleHints>

namespace
{
struct CountedEdit : QLineEdit {
    int paints = 0;
    void paintEvent(QPaintEvent *event) override { ++paints, QLineEdit::paintEvent(event); }
    bool caretDrawn() // a dark mark across the middle of the caret's place, the blank empty
    {
        const QImage image = grab().toImage();
        const QRect caret = inputMethodQuery(Qt::ImCursorRectangle).toRect() & image.rect();
        for (int x = caret.left(); x <= caret.right(); ++x)
            if (qGray(image.pixel(x, caret.center().y())) < 128)
                return true;
        return false;
    }
};
} // namespace

class TestCaretRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restsShownAndBlinksAgainAtInput_data()
    {
        QTest::addColumn<int>("key"); // none: a click
        QTest::newRow("key") << int(Qt::Key_A);
        QTest::newRow("shortcut, never a key press") << int(Qt::Key_F1);
        QTest::newRow("click") << 0;
    }
    void restsShownAndBlinksAgainAtInput()
    {
        QFETCH(int, key);
        const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        CountedEdit edit;
        new QShortcut(QKeySequence(Qt::Key_F1), &edit);
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        {
            CaretRest rest(nullptr, 1500);
            QTRY_VERIFY_WITH_TIMEOUT(rest.resting(), 4500);
            QTest::qWait(50);
            edit.paints = 0;
            QTest::qWait(desktopFlashTime + 200);
            QCOMPARE(edit.paints, 0);
            QVERIFY(edit.caretDrawn());

            key ? QTest::keyClick(&edit, Qt::Key(key)) : QTest::mouseClick(&edit, Qt::LeftButton);
            QVERIFY(!rest.resting());
            QTest::qWait(50);
            edit.paints = 0;
            QTRY_VERIFY_WITH_TIMEOUT(edit.paints > 0, desktopFlashTime); // blinking again
        }
        // Woken, the caret blinks at the desktop's own rate.
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
    }
};

KELVO_TEST_MAIN(TestCaretRest)
#include "tst_caretrest.moc"
