// A menu that Alt and a letter opened stays open when the Alt press comes back late from a
// screen reader's bridge, and still closes on an Alt pressed in it.
#include "common/KelvoTest.h"
#include "controls/LateAltGuard.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

class TestLateAltGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lateAltLeavesTheMenuOpen_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<bool>("toTheMenu"); // pressed in the open menu, not handed back late
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("late, unguarded: the fault") << false << false << false;
        QTest::newRow("late, guarded") << true << false << true;
        QTest::newRow("in the menu, guarded") << true << true << false;
    }
    void lateAltLeavesTheMenuOpen()
    {
        QFETCH(bool, guarded);
        QFETCH(bool, toTheMenu);
        QFETCH(bool, staysOpen);
        std::unique_ptr<LateAltGuard> guard(guarded ? new LateAltGuard : nullptr);
        QMainWindow window;
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
        menu->addAction(QStringLiteral("終了(&Q)"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        menu->popup(window.mapToGlobal(QPoint(10, 30)));
        QTRY_VERIFY(menu->isVisible() && QApplication::activePopupWidget() == menu);

        // The bridge posts the held press to the window it first came to.
        QWindow *to = toTheMenu ? menu->windowHandle() : window.windowHandle();
        QCoreApplication::postEvent(to,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier));
        QCoreApplication::processEvents();
        QCOMPARE(menu->isVisible(), staysOpen);
    }
};

KELVO_TEST_MAIN(TestLateAltGuard)
#include "tst_lataltguard.moc"
