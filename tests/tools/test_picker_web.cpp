#include "ToolsFixture.h"

#include "maps/MapView.h"
#include "maps/PageScript.h"
#include "maps/WebPageAssets.h"
#include "maps/RecordingPage.h"
#include "tools/W_Html.h"
#include "tools/W_Pref.h"
#include "tools/WebToolWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

// The position picker with its own page in a real browser page (local script libraries, Google's
// elevation service stood in by tests/maps/webstubs, no network): the preferences window's map
// button opens it, the user drags the marker with the mouse, and closing the picker puts the
// position into the preferences' fields. Titles that are page addresses hand nothing back, and
// typed text cannot reach the page's script.
//
// With VANTIL_SCREENSHOT=<folder>, keeps pictures of the picker and of the preferences it filled,
// in each language (run under xvfb-run with QT_QPA_PLATFORM=xcb to see the map).

namespace {
void keepScreenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->raise();
    w->activateWindow();
    QTest::qWait(1000);
    const QRect frame = w->frameGeometry();
    QVERIFY(w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}
} // namespace

class TestPickerWeb : public QObject
{
    Q_OBJECT

    QTemporaryDir assets;
    std::unique_ptr<ToolsFixture> f;
    RecordingPage *page = nullptr;

    QVariant js(const QString &script) { return runPageScript(page, script); }

    // The preferences on their map tab, at a typed position, and the picker window ready to
    // record its page's messages.
    W_Pref *preferencesAt(const QString &latitude, const QString &longitude)
    {
        W_Pref *pref = W_Pref::instance();
        pref->Timer1()->stop();
        pref->TabPanel1()->setCurrentIndex(2);
        pref->show();
        pref->tx_Lat()->setText(latitude);
        pref->tx_Long()->setText(longitude);
        QWebEngineView *view = W_Html::instance()->HTMLViewer1()->view();
        page = new RecordingPage(QWebEngineProfile::defaultProfile(), view);
        view->setPage(page);
        return pref;
    }

    // Presses the map button and waits until the picker's page has loaded.
    W_Html *openPicker(W_Pref *pref)
    {
        W_Html *w = W_Html::ifOpen();
        QSignalSpy loaded(w->HTMLViewer1(), &MapView::pageLoaded);
        pref->controls().bv_Finder->click();
        if (!loaded.wait(20000) || !loaded.first().first().toBool())
            return nullptr;
        if (!waitForPageCondition(page, QStringLiteral("document.readyState == 'complete' && typeof marker != 'undefined'"),
                                  10000))
            return nullptr;
        return w;
    }

    // Drags the marker with the mouse, as the user does.
    void dragMarker(W_Html *w, const QPoint &by)
    {
        const QVariantList centre =
            js(QStringLiteral("(function () { var r = marker._icon.getBoundingClientRect();"
                              " return [r.left + r.width / 2, r.top + r.height - 8]; })()"))
                .toList();
        QCOMPARE(centre.size(), 2);
        QWidget *target = w->HTMLViewer1()->view()->focusProxy();
        QVERIFY(target);
        const QPoint from(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(target, from + by * step / 4);
            QTest::qWait(20);
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + by);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(assets.isValid());
        if (!copyWebPageAssets(QStringLiteral(VANTIL_NODE_MODULES), QStringLiteral(VANTIL_WEB_STUBS), assets.path()))
            QSKIP("node_modules is missing: run scripts/deps.sh (npm ci) to install the map pages' script libraries");
        MapView::setAssetFolder(assets.path());
        registerWebTools();
    }

    void init()
    {
        f = std::make_unique<ToolsFixture>();
        App &a = f->app();
        a.Ini_GPSList();
        a.mapAssets = webPageAssets(a.mapAssets);
        a.internetAvailable = true;
    }

    void cleanup()
    {
        if (page)
            QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join(QLatin1Char('\n'))));
        page = nullptr;
        delete W_Html::ifOpen();
        delete W_Pref::ifOpen();
        f.reset();
    }

    void pickerReturnsTheDraggedPosition_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }
    void pickerReturnsTheDraggedPosition()
    {
        QFETCH(int, language);
        App &a = f->app();
        a.Lang = language;
        W_Pref *pref = preferencesAt(QStringLiteral("45.8631"), QStringLiteral("-0.5"));
        W_Html *w = openPicker(pref);
        QVERIFY(w);
        QVERIFY(!pref->isVisible());
        QVERIFY(w->isVisible());
        QVERIFY(w->Recup_Coord);
        QCOMPARE(w->Win_Origine, QStringLiteral("W_Pref"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The page reports its first position with the ground's altitude there.
        QTRY_COMPARE_WITH_TIMEOUT(w->Titre_Page, QStringLiteral("45.8631%-0.5000%1234"), 15000);

        js(QStringLiteral("window.stubElevation = 1502.4;"));
        dragMarker(w, QPoint(60, -40));
        QVERIFY(waitForPageCondition(page, QStringLiteral("marker.getLatLng().lat > 45.8632 && marker.getLatLng().lng > -0.4999"),
                                     10000));
        const QString latitude = js(QStringLiteral("marker.getLatLng().lat.toFixed(4)")).toString();
        const QString longitude = js(QStringLiteral("marker.getLatLng().lng.toFixed(4)")).toString();
        QTRY_COMPARE_WITH_TIMEOUT(w->Titre_Page, latitude + u'%' + longitude + QStringLiteral("%1502"), 10000);
        keepScreenshot(w, QStringLiteral("picker-") + QString::fromLatin1(QTest::currentDataTag()));

        w->close();
        QVERIFY(pref->isVisible());
        QCOMPARE(pref->tx_Lat()->text(), latitude);
        QCOMPARE(pref->tx_Long()->text(), longitude);
        QCOMPARE(a.FinderResAlt, QStringLiteral("1502"));
        QVERIFY(a.FinderRes);
        QVERIFY(page->alerts.isEmpty());
        keepScreenshot(pref, QStringLiteral("picker-preferences-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    void pageAddressesAreNoPosition()
    {
        App &a = f->app();
        W_Pref *pref = preferencesAt(QStringLiteral("1"), QStringLiteral("2"));
        pref->hide();
        W_Html *w = W_Html::ifOpen();
        w->Recup_Coord = true;
        w->Win_Origine = QStringLiteral("W_Pref");
        QSignalSpy titles(w->HTMLViewer1(), &MapView::titleChanged);

        // A page without a title, from memory: the engine reports its address.
        QVERIFY(w->HTMLViewer1()->showPage(QStringLiteral("<!DOCTYPE html><html><body>no title</body></html>")));
        QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty() && titles.last().first().toString().startsWith(u"vantil:"), 15000);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Titre_Page, QString());

        // Set as text (as the "no connection" notice is), it shows an address as well.
        titles.clear();
        // The page is written to only once it has loaded: a script run on the blank page before
        // it would be lost with that page.
        QSignalSpy loaded(w->HTMLViewer1()->view(), &QWebEngineView::loadFinished);
        w->HTMLViewer1()->view()->setHtml(QStringLiteral("<html><body>45.8630 6.1725</body></html>"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && !titles.isEmpty(), 15000);
        const QString reported = titles.last().first().toString();
        QVERIFY2(reported == u"about:blank" || reported.startsWith(u"data:"), qPrintable(reported));

        // Nor is such an address written by the page itself.
        const QString written = QStringLiteral("data:text/html,45%2E8630%256%2E1725%251234");
        js(QStringLiteral("document.title = '%1';").arg(written));
        QTRY_COMPARE(w->Titre_Page, written);

        w->close();
        QVERIFY(!a.FinderRes);
        QVERIFY(pref->isVisible());
        QCOMPARE(pref->tx_Lat()->text(), QStringLiteral("1"));
        QCOMPARE(pref->tx_Long()->text(), QStringLiteral("2"));
    }

    void typedTextNeverReachesThePageScript()
    {
        App &a = f->app();
        W_Pref *pref = preferencesAt(QStringLiteral("45.8631');window.hacked=1;alert('x');//"),
                                     QStringLiteral("</script><script>window.hacked=1</script>"));
        W_Html *w = openPicker(pref);
        QVERIFY(w);
        QTRY_COMPARE_WITH_TIMEOUT(w->Titre_Page, QStringLiteral("45.8631%0.0000%1234"), 15000);
        QVERIFY(!js(QStringLiteral("!!window.hacked")).toBool());
        QVERIFY(page->alerts.isEmpty());

        // Whatever the page puts after the position is kept as text, never shown as markup.
        const QString hostile = QStringLiteral("45.0000%6.0000%<img src=x onerror=alert(1)>");
        js(QStringLiteral("document.title = %1;").arg(QStringLiteral("'45.0000%6.0000%<img src=x onerror=alert(1)>'")));
        QTRY_COMPARE(w->Titre_Page, hostile);
        w->close();
        QCOMPARE(pref->tx_Lat()->text(), QStringLiteral("45.0000"));
        QCOMPARE(pref->tx_Long()->text(), QStringLiteral("6.0000"));
        QCOMPARE(a.FinderResAlt, QStringLiteral("<img src=x onerror=alert(1)>"));
        QVERIFY(page->alerts.isEmpty());
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestPickerWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_picker_web.moc"
