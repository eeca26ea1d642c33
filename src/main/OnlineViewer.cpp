/*
 * Checks that the online viewer can be reached and writes the two lines of text that sum up a
 * flight. The check chains two requests, the second started from the first one's callback, and
 * judges each answer by its body alone. The summary reads a decoded TraceIGC and formats its
 * values for the system's locale.
 */
#include "main/OnlineViewer.h"

#include "app/Texts.h"
#include "common/HttpGet.h"
#include "track/TraceIGC.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace {
bool isPage(const QByteArray &body)
{
    // The tag is sought without its closing bracket so that a body with attributes matches too.
    return QString::fromUtf8(body).contains(QLatin1String("<body"), Qt::CaseInsensitive);
}

QString shortTime(const std::optional<CivilTime> &t)
{
    return t ? QLocale().toString(QTime(t->hour(), t->minute()), QLocale::ShortFormat) : QString();
}
} // namespace

void viewerServersAnswer(const QUrl &server, const QUrl &viewer, QObject *context, std::function<void(bool)> done)
{
    const HttpWait wait{5000, 5000};
    httpGet(server, context, [viewer, context, wait, done = std::move(done)](const QByteArray &body) {
        if (!isPage(body)) {
            done(false);
            return;
        }
        // done is copied into this second callback because the first one's captures are const and
        // end with it.
        httpGet(viewer, context, [done](const QByteArray &page) { done(isPage(page)); }, wait);
    }, wait);
}

QString twoDecimalsAtMost(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    const QLocale locale;
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    // Zeros are stripped only behind a decimal point, otherwise 100 could shrink to 1. 3.50
    // becomes "3.5", and 12.00 loses its zeros and then the point.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative such as -0.001 is rounded to "-0.00" and stripped to "-0", so its sign is
    // dropped here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

ViewerSummary viewerSummary(const TraceIGC &t)
{
    const QLocale locale;
    const QString date = t.DT_Deco ? locale.toString(t.DT_Deco->date(), QLocale::ShortFormat) : QString();
    ViewerSummary s;
    s.line1 = date + QLatin1Char(' ') + shortTime(t.DT_Deco) + QStringLiteral(" - ") + shortTime(t.DT_Attero)
              + QLatin1Char(' ') + t.sDuree_Vol + QStringLiteral("   ") + T(391) + QStringLiteral(" : ")
              + QString::number(t.NbPoints);
    // The three maxima are pointers that may be null, for instance when no such point was set;
    // they are then shown as 0.
    const int altitude = t.Alt_Maxi_GPS ? t.Alt_Maxi_GPS->AltiGPS : 0;
    const double climb = t.Vario_Max ? t.Vario_Max->Vario : 0.0;
    const double speed = t.Vit_Max ? t.Vit_Max->Vitesse : 0.0;
    s.line2 = T(15) + QStringLiteral(" : ") + QString::number(altitude) + QLatin1Char(' ') + T(19)
              + QStringLiteral(" : ") + twoDecimalsAtMost(climb) + QStringLiteral(" m/s   ") + T(23)
              + QStringLiteral(" : ") + twoDecimalsAtMost(speed) + QStringLiteral(" km/h");
    return s;
}
