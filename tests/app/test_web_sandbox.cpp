#include "shell/WebSandbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <unistd.h>

// Runs without QTWEBENGINE_DISABLE_SANDBOX in its environment, as the program is started: for
// the root user, Chromium would end this process at the first page.
class TestWebSandbox : public QObject
{
    Q_OBJECT

private slots:
    void pageLoadsForThisUser()
    {
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<title>drawn</title><p>map</p>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(view.title(), QStringLiteral("drawn"));
    }
};

int main(int argc, char **argv)
{
    allowWebPagesForRoot();
    QApplication app(argc, argv);
    TestWebSandbox test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_sandbox.moc"
