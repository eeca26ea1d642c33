#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

// What the map page tests use to watch and drive a real browser page.

// A page that records its script errors and alerts.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;
    QStringList alerts;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1 (%2:%3)").arg(message, source).arg(line);
    }
    void javaScriptAlert(const QUrl &, const QString &msg) override { alerts << msg; }
};

// Drags a marker by mouse events on its icon, as a user does: %1 the marker's script name, %2
// and %3 the move in pixels.
inline constexpr char markerDragScript[] = R"JS(
(function (m, dx, dy) {
    var el = m._icon, r = el.getBoundingClientRect();
    var x = r.left + r.width / 2, y = r.top + r.height / 2;
    function send(type, target, cx, cy) {
        target.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, clientX: cx, clientY: cy, button: 0, view: window}));
    }
    send('mousedown', el, x, y);
    send('mousemove', el, x + dx / 2, y + dy / 2);
    send('mousemove', el, x + dx, y + dy);
    setTimeout(function () { send('mouseup', el, x + dx, y + dy); }, 100);
})(%1, %2, %3);
)JS";
