#include "flight/W_Import.h"
#include "flight/W_VolManu.h"
#include "main/W_Main.h"
#include "stats/W_Stat.h"
#include "tools/ToolsFixture.h"
#include "tools/W_Pref.h"
#include "tools/W_Update.h"

#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

namespace {
enum class Window { Main, Preferences, ManualFlight, Import, Installer, Statistics };

// What a control's caption reads: mnemonic marks take no room.
QString shownText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    out.remove(QLatin1Char('&'));
    out.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return out;
}

// The room a control gives its caption, as its painter lays it out; -1 for a control whose
// caption is not a one-line text.
QSize captionRoom(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {-1, -1};
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return label->contentsRect().adjusted(label->margin() + indent, label->margin(), -label->margin() - indent,
                                              -label->margin())
            .size();
    }
    if (auto *push = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).size();
    }
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).size();
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).size();
    }
    return {-1, -1};
}

QString captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return shownText(button->text());
    return {};
}

// The captions of the shown controls that do not fit the room their control gives them.
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = captionOf(w);
        const QSize room = captionRoom(w);
        if (text.trimmed().isEmpty() || room.width() < 0 || !w->isVisibleTo(window))
            continue;
        const QFontMetrics metrics(w->font());
        const auto *label = qobject_cast<QLabel *>(w);
        QSize need;
        if (label && label->wordWrap()) {
            need = metrics.boundingRect(QRect(QPoint(0, 0), QSize(room.width(), 10000)), Qt::TextWordWrap, text).size();
        } else {
            int widest = 0;
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            need = QSize(widest, 0);
        }
        if (need.width() > room.width() || need.height() > room.height())
            cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(w->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

// Every page of every tab panel of the window in turn, without running what choosing it runs.
QStringList cutCaptionsOnEveryPage(QWidget *window)
{
    QStringList cut = cutCaptions(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const QSignalBlocker quiet(tabs);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            for (const QString &c : cutCaptions(window))
                if (!cut.contains(c))
                    cut << c;
        }
    }
    return cut;
}
} // namespace

Q_DECLARE_METATYPE(Window)

// With VANTIL_SCREENSHOT=<folder>, keeps a picture of `w` there (run under xvfb-run with
// QT_QPA_PLATFORM=xcb to see the fonts of a desktop).
void keepScreenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Each caption of the main window, the preferences, the manual flight window, the import window,
// the installer download and the statistics window fits its control in each language.
class TestCaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void captionsFitTheirControls_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<int>("language");
        const std::pair<Window, const char *> windows[] = {{Window::Main, "main window"},
                                                           {Window::Preferences, "preferences"},
                                                           {Window::ManualFlight, "manual flight"},
                                                           {Window::Import, "import"},
                                                           {Window::Installer, "installer download"},
                                                           {Window::Statistics, "statistics"}};
        const char *languages[] = {"German", "English", "French"};
        for (const auto &[window, name] : windows)
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", name, languages[language]) << window << language;
    }
    void captionsFitTheirControls()
    {
        QFETCH(Window, window);
        QFETCH(int, language);
        ToolsFixture f;
        f.app().Lang = language;
        QWidget *shown = nullptr;
        switch (window) {
        case Window::Main: {
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            W_Main *w = W_Main::instance();
            w->Traduction();
            w->refillYears();
            shown = w;
            break;
        }
        case Window::Preferences: {
            W_Main::instance();
            W_Pref *w = W_Pref::instance();
            w->Timer1()->stop();
            w->Traduction(language);
            shown = w;
            break;
        }
        case Window::ManualFlight: {
            W_VolManu *w = W_VolManu::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Import: {
            W_Import *w = W_Import::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Installer:
            shown = W_Update::instance(); // its captions are set as it opens
            break;
        case Window::Statistics:
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            shown = W_Stat::openFromMain(); // its captions and figures are set as it opens
            QVERIFY(shown);
            break;
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QStringList cut = cutCaptionsOnEveryPage(shown);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-"));
        if (auto *main = qobject_cast<W_Main *>(shown)) {
            for (const bool small : {false, true}) {
                small ? main->Fen_Little() : main->Fen_Origine();
                for (const int page : {4, 5}) {
                    const QSignalBlocker quiet(main->wPanel());
                    main->wPanel()->setCurrentIndex(page);
                    keepScreenshot(main, name + (small ? QStringLiteral("-small-tab") : QStringLiteral("-tab"))
                                             + QString::number(page));
                }
            }
        } else if (auto *tabs = shown->findChild<QTabWidget *>()) {
            const QSignalBlocker quiet(tabs);
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                keepScreenshot(shown, name + QStringLiteral("-tab") + QString::number(page));
            }
        } else {
            keepScreenshot(shown, name);
        }
        delete W_Pref::ifOpen();
        delete W_VolManu::ifOpen();
        delete W_Import::ifOpen();
        delete W_Update::ifOpen();
        delete W_Stat::ifOpen();
        delete W_Main::ifOpen();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCaptionFit)
#include "test_caption_fit.moc"
