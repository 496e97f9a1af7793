/*
 * Tests the question view and the scheme handler that serves its document: how a document's
 * charset is found, that the browser engine starts only after the first show, that nothing is
 * painted until the document is in, how text renders, and that page events reach the view in
 * order. The remaining tests cover the page reaching neither network nor files, navigation away
 * being refused, recovery from a missing document, and Tab leaving a page whose script never ends.
 * Each test gets a fresh temporary folder from init; openView builds the view and its signal spies
 * in the test's members, and cleanup destroys them.
 */
#include "common/BrowserEngine.h"
#include "common/KelvoTest.h"
#include "common/WebPage.h"

#include "controls/QuestionView.h"
#include "engine/DocumentSchemeHandler.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using kelvo::test::EngineTimeout;
using kelvo::test::evaluate;
using kelvo::test::plainText;

namespace
{

// The browser view behind a question view, once its engine runs.
QWebEngineView *webView(const QuestionView &view)
{
    // The cast gives nullptr while the view's engine widget is not a browser view, which is how
    // the tests see that the engine has not started yet.
    return qobject_cast<QWebEngineView *>(view.engineWidget());
}

// Code page 932 text that only the Microsoft mapping shows right: half-width katakana, the
// wave dash 0x8160 (U+FF5E), circled one 0x8740, Roman two 0x8754 and the dash 0x815C (U+2015).
const QString JapaneseSample = QStringLiteral(u"ｱｲｳ～①Ⅱ―問題");

// The assertion makes a sample with a character the codec cannot map stop a debug build, instead
// of writing a wrongly encoded document.
QByteArray encoded(const QString &text, const char *codec)
{
    QStringEncoder encoder(codec);
    const QByteArray bytes = encoder.encode(text);
    Q_ASSERT(!encoder.hasError());
    return bytes;
}

} // namespace

class TestQuestionView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void contentType_data();
    void contentType();
    void engineStartsAfterFirstShow();
    void viewPaintsOnceItsDocumentIsIn();
    void rendersDocumentText_data();
    void rendersDocumentText();
    void eventsArriveInOrder();
    void pageReachesNoNetworkAndNoFiles();
    void navigationAwayIsRefused();
    void missingDocumentShowsErrorAndRecovers();
    void tabLeavesEvenAPageThatNeverEnds();

private:
    QString writeDocument(const QString &name, const QByteArray &bytes);
    // Shows a view of the document and waits until it has loaded; nullptr if it did not.
    QuestionView *openView(const QString &path, bool expectOk = true);

    // The folder the documents are written to, one per test, made in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QuestionView> m_view;
    // The spies record the view's loadFinished, documentEvent and requestBlocked signals; openView
    // replaces them together with the view.
    std::unique_ptr<QSignalSpy> m_loads;
    std::unique_ptr<QSignalSpy> m_events;
    std::unique_ptr<QSignalSpy> m_blocked;
};

void TestQuestionView::init()
{
    kelvo::test::useBrowserEngine();
    m_dir = std::make_unique<QTemporaryDir>();
    // If the temporary folder cannot be made, the test fails here, before any document is written.
    QVERIFY(m_dir->isValid());
}

void TestQuestionView::cleanup()
{
    // Spies go before the view they watch, and the view before the folder holding the file it
    // reads: the reverse of the order in which openView and init made them.
    m_blocked.reset();
    m_events.reset();
    m_loads.reset();
    m_view.reset();
    m_dir.reset();
}

QString TestQuestionView::writeDocument(const QString &name, const QByteArray &bytes)
{
    // The returned path is what the tests hand to setDocumentPath.
    return kelvo::test::writeFile(m_dir->filePath(name), bytes);
}

QuestionView *TestQuestionView::openView(const QString &path, bool expectOk)
{
    // A second call destroys the previous view and its spies with it, so each test watches only
    // the view it opened last.
    m_view = std::make_unique<QuestionView>();
    m_view->setObjectName(QStringLiteral("Scriptlet1"));
    m_view->setDocumentPath(path);
    m_view->resize(625, 369);
    // The spies are attached before show(), since the load only begins once the view is shown and
    // its first loadFinished must not be missed.
    m_loads = std::make_unique<QSignalSpy>(m_view.get(), &QuestionView::loadFinished);
    m_events = std::make_unique<QSignalSpy>(m_view.get(), &QuestionView::documentEvent);
    m_blocked = std::make_unique<QSignalSpy>(m_view.get(), &QuestionView::requestBlocked);
    m_view->show();
    // The result is nullptr if no load ends within the engine timeout.
    if (!kelvo::test::waitFor([&] { return m_loads->count() > 0; }, EngineTimeout))
        return nullptr;
    // The first argument of the first loadFinished is the success flag; a failed load still
    // returns the view when expectOk is false, which the missing-document test relies on.
    if (m_loads->first().first().toBool() != expectOk)
        return nullptr;
    return m_view.get();
}

// Each row gives the document bytes, the charset declaredCharset should find (empty when none
// counts) and the content type served. A recognised declaration gives plain text/html; anything
// else gives the Shift_JIS label.
void TestQuestionView::contentType_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("contentType");

    // The content type for documents with no usable declaration: code page 932 text then decodes
    // right without any hint in the file.
    const QByteArray shiftJis = "text/html;charset=Shift_JIS";
    QTest::newRow("code page 932, no declaration")
        << encoded(QStringLiteral(u"<html><body>ｱｲｳ～①</body></html>"), "windows-31j") << ""_qba
        << shiftJis;
    QTest::newRow("meta charset") << "<html><head><meta charset=\"utf-8\"></head>"_qba
                                  << "utf-8"_qba
                                  << "text/html"_qba;
    // The name is returned as written, upper case kept, and an unquoted value is read too.
    QTest::newRow("meta charset unquoted, upper case") << "<HTML><HEAD><META CHARSET=EUC-JP>"_qba
                                                       << "EUC-JP"_qba
                                                       << "text/html"_qba;
    QTest::newRow("http-equiv content type")
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"_qba
        << "Shift_JIS"_qba
        << "text/html"_qba;
    QTest::newRow("utf-8 byte order mark") << "\xEF\xBB\xBF<p>x</p>"_qba
                                           << "UTF-8"_qba
                                           << "text/html"_qba;
    // The two bytes FF FE mark UTF-16LE before any markup is looked at.
    QTest::newRow("utf-16le byte order mark") << "\xFF\xFE<\0p\0"_qba
                                              << "UTF-16LE"_qba
                                              << "text/html"_qba;
    // A declared name the decoder does not know counts as no declaration, so the document falls
    // back to Shift_JIS.
    QTest::newRow("unknown charset is ignored") << "<meta charset=\"no-such-charset\">"_qba
                                                << ""_qba << shiftJis;
    // Only real markup counts: a meta tag inside a comment, in the body, or the word charset in
    // text is passed over.
    QTest::newRow("declaration in a comment is ignored")
        << "<!-- <meta charset=\"utf-8\"> --><p>x</p>"_qba
        << ""_qba << shiftJis;
    QTest::newRow("charset in the body is ignored") << "<html><body><meta charset=\"utf-8\">"_qba
                                                    << ""_qba << shiftJis;
    QTest::newRow("charset word in text is ignored")
        << "<html><head><title>charset=utf-8</title>"_qba
        << ""_qba << shiftJis;
    // An empty document finds no charset and takes the default type.
    QTest::newRow("empty document") << QByteArray() << ""_qba << shiftJis;
}

void TestQuestionView::contentType()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, contentType);
    // The charset is checked alongside the type, so a row whose type is right only by the fallback
    // still fails if a charset was wrongly found.
    QCOMPARE(DocumentSchemeHandler::declaredCharset(document), charset);
    QCOMPARE(DocumentSchemeHandler::contentTypeFor(document), contentType);
}

// The engine exists neither before show() nor when it returns; it appears soon after, fills the
// view, follows its resizes and loads the document URL, whatever the file's own path.
void TestQuestionView::engineStartsAfterFirstShow()
{
    const QString path = writeDocument(QStringLiteral("00Kelvo.dat"), "<p>ready</p>");
    QuestionView view;
    view.setDocumentPath(path);
    view.resize(400, 300);
    QVERIFY(!webView(view));

    QSignalSpy loads(&view, &QuestionView::loadFinished);
    QElapsedTimer clock;
    view.show();
    // The show itself returns before the engine exists, so the window can paint first.
    QVERIFY(!webView(view));
    // The clock starts after show() returns, so the logged time runs from the engine's start to
    // the end of the load.
    clock.start();
    KELVO_TRY_VERIFY(webView(view), EngineTimeout);
    KELVO_TRY_COMPARE(loads.count(), 1, EngineTimeout);
    qInfo("engine start to loadFinished: %lld ms", clock.elapsed());
    QCOMPARE(loads.first().first().toBool(), true);

    QCOMPARE(webView(view)->geometry(), view.rect());
    view.resize(500, 250);
    // After a resize the engine widget matches the new size at once, with no event loop turn
    // between.
    QCOMPARE(webView(view)->geometry(), QRect(0, 0, 500, 250));
    QCOMPARE(webView(view)->url(), DocumentSchemeHandler::documentUrl());
}

// An empty page is never composed into the window while the document loads (it would hold up
// the load), and a document that never finishes loading is shown all the same.
void TestQuestionView::viewPaintsOnceItsDocumentIsIn()
{
    // The factory keeps the view it makes and the callbacks it was handed, so the test ends the
    // load itself without a real engine.
    kelvo::test::NoEngineFactory factory;
    QuestionView::setEngineFactory(&factory);
    for (const bool loadEnds : {true, false}) {
        QuestionView view;
        view.resize(400, 300);
        view.show();
        KELVO_TRY_VERIFY(factory.view, EngineTimeout);
        QElapsedTimer clock;
        clock.start();
        // Updates stay off from the moment the view exists until the load ends.
        QVERIFY(!factory.view->updatesEnabled());
        if (loadEnds) {
            factory.callbacks.loadFinished(true);
            QVERIFY(factory.view->updatesEnabled());
        } else {
            // With no load end, updates come back on their own within five seconds, but not before
            // 300 ms have passed.
            KELVO_TRY_VERIFY(factory.view->updatesEnabled(), 5000);
            QVERIFY2(clock.elapsed() >= 300, "painted before the load could end");
        }
    }
}

void TestQuestionView::rendersDocumentText_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");

    // Short code page 932 documents defeat the browser's guessing (it takes them for GB18030
    // or windows-1252), so only the declared charset shows them right.
    QTest::newRow("code page 932, short")
        << encoded(u"<p>ｱｲｳ～①Ⅱ</p>"_qs, "windows-31j") << u"ｱｲｳ～①Ⅱ"_qs;
    // Mostly ASCII text with a few code page 932 characters, which the charset must still decode
    // right.
    QTest::newRow("code page 932, mostly ascii")
        << encoded(u"<html><body>Answer ｱ: ～</body></html>"_qs, "windows-31j")
        << u"Answer ｱ: ～"_qs;
    QTest::newRow("code page 932, with head")
        << encoded(u"<html><head><title>t</title></head><body><p>"_qs + JapaneseSample +
                       u"</p></body></html>"_qs,
                   "windows-31j")
        << JapaneseSample;
    // Here the document declares its own charset, which the page must follow in place of the
    // Shift_JIS default.
    QTest::newRow("utf-8 with meta charset")
        << encoded(u"<html><head><meta charset=\"utf-8\"></head><body>"_qs + JapaneseSample,
                   "utf-8")
        << JapaneseSample;
    QTest::newRow("utf-8 with byte order mark")
        << "\xEF\xBB\xBF"_qba + encoded(u"<html><body>"_qs + JapaneseSample, "utf-8")
        << JapaneseSample;
    // EUC-JP is named only in an http-equiv tag, so the page must follow that declaration rather
    // than the default.
    QTest::newRow("euc-jp with http-equiv")
        << encoded(u"<html><head><meta http-equiv=\"Content-Type\" "
                   u"content=\"text/html; charset=EUC-JP\"></head><body><p>ｱｲｳ問題</p>"_qs,
                   "EUC-JP")
        << u"ｱｲｳ問題"_qs;
}

void TestQuestionView::rendersDocumentText()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    QuestionView *view = openView(writeDocument(QStringLiteral("question.dat"), document));
    QVERIFY(view);

    // plainText gives an empty optional when the page's text cannot be read, hence the check
    // before comparing.
    const std::optional<QString> text = plainText(webView(*view)->page());
    QVERIFY(text);
    // Whitespace around the body's text is trimmed before comparing.
    QCOMPARE(text->trimmed(), expected);
}

// Events from head scripts, body onload and a later timer arrive in the order raised. Numbers come
// as doubles, objects as maps, arrays as lists and a missing argument as null.
void TestQuestionView::eventsArriveInOrder()
{
    const QByteArray document = R"html(<html><head><meta charset="utf-8">
<script>
window.external.raiseEvent('head', 'early');
window.external.raiseEvent('second', 2);
</script></head>
<body onload="window.external.raiseEvent('load', {answer: 42, list: [1, 'two']})">
<p>events</p>
<script>
setTimeout(function () {
    window.external.raiseEvent('timer', 3.5);
    window.external.raiseEvent('日本語', '①');
    window.external.raiseEvent('nothing');
}, 50);
</script></body></html>)html";
    QuestionView *view = openView(writeDocument(QStringLiteral("events.dat"), document));
    QVERIFY(view);
    // The document raises six events in all; the timer's three come 50 ms after the script runs.
    KELVO_TRY_COMPARE(m_events->count(), 6, EngineTimeout);

    QStringList names;
    for (const QList<QVariant> &event : std::as_const(*m_events))
        names << event.at(0).toString();
    QCOMPARE(names, QStringList({"head", "second", "load", "timer", u"日本語"_qs, "nothing"}));

    QCOMPARE(m_events->at(0).at(1).toString(), QStringLiteral("early"));
    // A JavaScript number arrives as a double even when it is a whole number.
    QCOMPARE(m_events->at(1).at(1).toDouble(), 2.0);
    const QVariantMap object = m_events->at(2).at(1).toMap();
    QCOMPARE(object.value("answer").toDouble(), 42.0);
    // List items keep their own kinds: the number 1 arrives as 1.0, the string as a string.
    QCOMPARE(object.value("list").toList(), QVariantList({1.0, QStringLiteral("two")}));
    QCOMPARE(m_events->at(3).at(1).toDouble(), 3.5);
    QCOMPARE(m_events->at(4).at(1).toString(), QStringLiteral(u"①"));
    // The event raised with no second argument gives a null value.
    QVERIFY(m_events->at(5).at(1).isNull());
}

// A server on the local machine would see any connection the page managed to make.
void TestQuestionView::pageReachesNoNetworkAndNoFiles()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // REMOTE in the page's script is replaced by this URL; the image request adds image.gif to it.
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    // Marker text that must never appear in the page.
    const QString secret = QStringLiteral("secret-5f3a9c");
    const QString secretUrl =
        QUrl::fromLocalFile(writeDocument(QStringLiteral("secret.txt"), secret.toUtf8()))
            .toString();
    // The secret is beside the document's folder, not in it.
    const QString otherDocument = QString::fromLatin1(DocumentSchemeHandler::schemeName()) +
                                  QStringLiteral("://document/secret.txt");
    // A host name other than document on the program's own scheme.
    const QString otherHost =
        QString::fromLatin1(DocumentSchemeHandler::schemeName()) + QStringLiteral("://elsewhere/");

    // Every attempt reports what it got; "done" follows the last one.
    const QString document =
        QStringLiteral(R"html(<html><head><meta charset="utf-8"></head><body>
<img src="REMOTEimage.gif"><img src="SECRET">
<iframe src="SECRET"></iframe>
<script>
function report(name, promise) {
    return promise.then(function (r) { return r.text(); })
        .then(function (t) { window.external.raiseEvent(name, 'read:' + t); },
              function (e) { window.external.raiseEvent(name, 'rejected'); });
}
function xhr(url) {
    return new Promise(function (resolve) {
        var request = new XMLHttpRequest();
        request.onload = function () { resolve('read:' + request.responseText); };
        request.onerror = function () { resolve('rejected'); };
        try { request.open('GET', url); request.send(); } catch (e) { resolve('rejected'); }
    });
}
function script(url) {
    return new Promise(function (resolve) {
        var element = document.createElement('script');
        element.onload = function () { resolve('served'); };
        element.onerror = function () { resolve('rejected'); };
        element.src = url;
        document.head.appendChild(element);
    });
}
function socket(url) {
    return new Promise(function (resolve) {
        try {
            var ws = new WebSocket(url);
            ws.onopen = function () { resolve('open'); };
            ws.onerror = ws.onclose = function () { resolve('rejected'); };
        } catch (e) { resolve('rejected'); }
    });
}
report('fetch remote', fetch('REMOTE'))
.then(function () { return report('fetch file', fetch('SECRET')); })
.then(function () { return report('fetch other document', fetch('OTHER')); })
.then(function () { return xhr('REMOTE'); })
.then(function (r) { window.external.raiseEvent('xhr remote', r); return xhr('SECRET'); })
.then(function (r) { window.external.raiseEvent('xhr file', r); return script('OTHER'); })
.then(function (r) { window.external.raiseEvent('other document', r); return script('ELSEWHERE'); })
.then(function (r) { window.external.raiseEvent('other host', r); return socket('WEBSOCKET'); })
.then(function (r) { window.external.raiseEvent('websocket', r);
                     window.external.raiseEvent('done', navigator.sendBeacon('REMOTEbeacon')); });
</script></body></html>)html")
            .replace(QStringLiteral("REMOTE"), remote)
            .replace(QStringLiteral("SECRET"), secretUrl)
            .replace(QStringLiteral("OTHER"), otherDocument)
            .replace(QStringLiteral("ELSEWHERE"), otherHost)
            .replace(QStringLiteral("WEBSOCKET"),
                     QStringLiteral("ws://127.0.0.1:%1/").arg(server.serverPort()));

    // The document sits in its own subfolder, with secret.txt one level up.
    QuestionView *view =
        openView(writeDocument(QStringLiteral("doc/fetch.dat"), document.toUtf8()));
    QVERIFY(view);
    // The chain raises done only after every attempt has reported, so its arrival means all
    // results are in.
    KELVO_TRY_VERIFY(!m_events->isEmpty() && m_events->last().at(0) == QLatin1String("done"),
                     EngineTimeout);

    // Each event name occurs once, so a map keyed by name holds every result.
    QMap<QString, QString> results;
    for (const QList<QVariant> &event : std::as_const(*m_events))
        results.insert(event.at(0).toString(), event.at(1).toString());
    // Every fetch, request, script load and socket must report rejected; a read or open would mean
    // the attempt got through.
    QCOMPARE(results.value("fetch remote"), QStringLiteral("rejected"));
    QCOMPARE(results.value("fetch file"), QStringLiteral("rejected"));
    QCOMPARE(results.value("fetch other document"), QStringLiteral("rejected"));
    QCOMPARE(results.value("xhr remote"), QStringLiteral("rejected"));
    QCOMPARE(results.value("xhr file"), QStringLiteral("rejected"));
    QCOMPARE(results.value("other document"), QStringLiteral("rejected"));
    QCOMPARE(results.value("other host"), QStringLiteral("rejected"));
    QCOMPARE(results.value("websocket"), QStringLiteral("rejected"));

    // Nothing of the file shows, in the page or in a frame, and nothing reached the server.
    const std::optional<QString> text = plainText(webView(*view)->page());
    QVERIFY(text);
    // The file's text shows neither through the image, the frame nor any script result.
    QVERIFY(!text->contains(secret));
    QVERIFY(!server.hasPendingConnections());
    // A timeout of zero checks for a connection without waiting for one.
    QVERIFY(!server.waitForNewConnection(0));
    QStringList blockedUrls;
    for (const QList<QVariant> &request : std::as_const(*m_blocked))
        blockedUrls << request.at(0).toUrl().toString();
    // The blocked image and the fetch and request to the bare server URL must each be reported
    // through requestBlocked.
    QVERIFY2(blockedUrls.contains(remote + QStringLiteral("image.gif")),
             qPrintable(blockedUrls.join(' ')));
    QVERIFY2(blockedUrls.contains(remote), qPrintable(blockedUrls.join(' ')));
}

// Link clicks, form posts, location changes and window.open all leave the page on the document
// URL; a reload is still allowed and runs the document again.
void TestQuestionView::navigationAwayIsRefused()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    const QString document = QStringLiteral(R"html(<html><head><meta charset="utf-8"></head><body>
<a id="away" href="REMOTE">away</a>
<form id="form" action="REMOTEform" method="post"><input name="q" value="1"></form>
<script>
window.external.raiseEvent('ready', location.href);
</script></body></html>)html")
                                 .replace(QStringLiteral("REMOTE"), remote);
    QuestionView *view = openView(writeDocument(QStringLiteral("nav.dat"), document.toUtf8()));
    QVERIFY(view);
    // The single ready event shows the document's script has run.
    KELVO_TRY_COMPARE(m_events->count(), 1, EngineTimeout);
    QWebEnginePage *page = webView(*view)->page();

    const QStringList attempts = {
        QStringLiteral("document.getElementById('away').click()"),
        QStringLiteral("document.getElementById('form').submit()"),
        QStringLiteral("location.href = 'file:///etc/hostname'"),
        QStringLiteral("location.href = '%1'").arg(remote),
        QStringLiteral("window.open('%1')").arg(remote),
    };
    for (const QString &attempt : attempts) {
        // Each attempt is made to end in a string, so a failed evaluation is not taken for an
        // attempt that returned nothing.
        QVERIFY(evaluate(page, attempt + QStringLiteral("; 'tried'")));
        // The page still runs the same document: its script state survives.
        const std::optional<QVariant> href = evaluate(page, QStringLiteral("location.href"));
        QVERIFY(href);
        QCOMPARE(href->toUrl(), DocumentSchemeHandler::documentUrl());
    }
    // The reload runs the document's script again, which raises a second ready event.
    page->triggerAction(QWebEnginePage::Reload);
    KELVO_TRY_COMPARE(m_events->count(), 2, EngineTimeout);
    QCOMPARE(webView(*view)->url(), DocumentSchemeHandler::documentUrl());
    // Neither the attempts nor the reload reached the server.
    QVERIFY(!server.waitForNewConnection(0));
}

void TestQuestionView::missingDocumentShowsErrorAndRecovers()
{
    const QString missing = m_dir->filePath(QStringLiteral("missing.dat"));
    // The missing file gives a failed load, and openView returns the view because a failure was
    // expected.
    QVERIFY(openView(missing, false));
    // The path is kept after the failure, so the caller can still read what was asked for.
    QCOMPARE(m_view->documentPath(), missing);
    // No document ran, so no event was raised.
    QVERIFY(m_events->isEmpty());

    // The document turning up later is shown once the path is set again.
    const QString present = writeDocument(QStringLiteral("present.dat"), "<p>found</p>");
    // Setting a path again starts a fresh load in the same view: the second loadFinished, this
    // time a success.
    m_view->setDocumentPath(present);
    KELVO_TRY_COMPARE(m_loads->count(), 2, EngineTimeout);
    QCOMPARE(m_loads->last().first().toBool(), true);
    const std::optional<QString> text = plainText(webView(*m_view)->page());
    QVERIFY(text);
    QCOMPARE(text->trimmed(), QStringLiteral("found"));
}

// The view stands in the tab order where the question view stands, and Tab and Shift+Tab go
// from it to the window's next and previous controls, even when the page's script never ends
// and the page could not answer a key.
void TestQuestionView::tabLeavesEvenAPageThatNeverEnds()
{
    // The two links give the page focusable places of its own; the up event tells the test the
    // page's script has run.
    const QString path = writeDocument(QStringLiteral("stuck.dat"),
                                       "<p>stuck</p><a href='#a'>a</a><a href='#b'>b</a>"
                                       "<script>window.external.raiseEvent('up', 1);</script>");
    // The controls are made in the order before, view, after, which gives the window's tab order.
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *view = new QuestionView(&window);
    auto *after = new QLineEdit(&window);
    before->setGeometry(0, 0, 200, 24);
    view->setGeometry(0, 30, 400, 300);
    after->setGeometry(0, 340, 200, 24);
    QSignalSpy events(view, &QuestionView::documentEvent);
    view->setDocumentPath(path);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    KELVO_TRY_COMPARE(events.size(), 1, EngineTimeout);
    // The endless loop keeps the page's script busy from here on, so the page can answer no key.
    webView(*view)->page()->runJavaScript(QStringLiteral("for (;;) {}")); // spins from now on
    // Focus may rest on the engine widget's focus proxy, not the widget itself, so the test
    // follows whichever of the two takes it.
    QWidget *page = view->engineWidget()->focusProxy() ? view->engineWidget()->focusProxy()
                                                       : view->engineWidget();
    before->setFocus(Qt::OtherFocusReason);
    KELVO_TRY_VERIFY(before->hasFocus(), 5000);
    // Tab from the line edit above moves into the page.
    QTest::keyClick(before, Qt::Key_Tab);
    KELVO_TRY_VERIFY(page->hasFocus(), 5000);
    // From the page, Tab must reach the control after the view and Shift+Tab the one before,
    // passing over the page's own links.
    for (const auto &[key, expected] :
         {std::pair{Qt::Key_Tab, after}, std::pair{Qt::Key_Backtab, before}}) {
        page->setFocus(Qt::OtherFocusReason);
        KELVO_TRY_VERIFY(page->hasFocus(), 5000);
        QTest::keyClick(page, key);
        // The focus is checked at once, without waiting, so the move must happen while the key is
        // handled.
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

KELVO_TEST_MAIN(TestQuestionView)
#include "tst_questionview.moc"
