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
    void lateAltLeavesTheMenuOpen()
    {
        // guarded, pressed in the open menu (not handed back late), the menu then open; the
        // first case is the fault itself, so that the others are known to reach the menu.
        for (const auto &[guarded, inMenu, open] :
             {std::tuple{false, false, false}, {true, false, true}, {true, true, false}}) {
            std::unique_ptr<LateAltGuard> guard(guarded ? new LateAltGuard : nullptr);
            QMainWindow window;
            QMenu *menu = window.menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
            menu->addAction(QStringLiteral("終了(&Q)"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            menu->popup(window.mapToGlobal(QPoint(10, 30)));
            QTRY_VERIFY(QApplication::activePopupWidget() == menu);
            // The bridge posts the held press to the window it first came to.
            QWindow *to = inMenu ? menu->windowHandle() : window.windowHandle();
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, {}));
            QCoreApplication::processEvents();
            QCOMPARE(menu->isVisible(), open);
        }
    }
};

KELVO_TEST_MAIN(TestLateAltGuard)
#include "tst_lataltguard.moc"
