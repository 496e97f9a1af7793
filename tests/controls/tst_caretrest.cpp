// The caret of a blank rests, shown and still, once the student leaves the keyboard and the
// mouse alone, and blinks again at the next key, click or shortcut.
#include "common/KelvoTest.h"
#include "controls/CaretRest.h"

#include <QLineEdit>
#include <QShortcut>
#include <QStyleHints>
#include <QVBoxLayout>

namespace
{

class CountedEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QLineEdit::paintEvent(event);
    }
};

// Whether a dark mark stands across the middle of the caret's place in an empty blank.
bool caretDrawn(QLineEdit *edit)
{
    const QImage image = edit->grab().toImage();
    const QRect caret =
        edit->inputMethodQuery(Qt::ImCursorRectangle).toRect() & QRect(QPoint(), image.size());
    for (int x = caret.left(); x <= caret.right(); ++x)
        if (qGray(image.pixel(x, caret.center().y())) < 128)
            return true;
    return false;
}

} // namespace

class TestCaretRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restsShownAndBlinksAgainAtInput_data();
    void restsShownAndBlinksAgainAtInput();
};

void TestCaretRest::restsShownAndBlinksAgainAtInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("key") << "key";
    QTest::newRow("click") << "click";
    QTest::newRow("shortcut") << "shortcut";
}

void TestCaretRest::restsShownAndBlinksAgainAtInput()
{
    QFETCH(QString, input);
    const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(desktopFlashTime > 0);
    QWidget window;
    auto *edit = new CountedEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    bool shortcutTaken = false;
    connect(new QShortcut(QKeySequence(Qt::Key_F1), &window), &QShortcut::activated, this,
            [&] { shortcutTaken = true; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    {
        const int restAfterMs = 1500;
        CaretRest rest(nullptr, restAfterMs);
        QTRY_VERIFY_WITH_TIMEOUT(rest.resting(), restAfterMs * 3);
        QTest::qWait(50);
        edit->paints = 0;
        QTest::qWait(desktopFlashTime + 200);
        QCOMPARE(edit->paints, 0);
        QVERIFY(caretDrawn(edit));

        if (input == "key")
            QTest::keyClick(edit, Qt::Key_A);
        else if (input == "click")
            QTest::mouseClick(edit, Qt::LeftButton);
        else
            QTest::keyClick(edit, Qt::Key_F1); // taken as a shortcut, never a key press
        QVERIFY(input != "shortcut" || shortcutTaken);
        QVERIFY(!rest.resting());
        QTest::qWait(50);
        edit->paints = 0;
        QTRY_VERIFY_WITH_TIMEOUT(edit->paints > 0, desktopFlashTime);
        QTRY_VERIFY_WITH_TIMEOUT(rest.resting(), restAfterMs * 3);
    }
    // Gone, it leaves the desktop's blinking as it found it.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
}

KELVO_TEST_MAIN(TestCaretRest)
#include "tst_caretrest.moc"
