#include "sites/W_Sites_Web.h"

#include "app/App.h"
#include "common/Anchors.h"
#include "main/W_Main.h"

#include <QListWidget>

namespace {
enum : int { TextSiteFilesToDownload = 617 };
}

// Over the main window, so that it is not hidden when the main window shows after it.
W_Sites_Web::W_Sites_Web() : QDialog(W_Main::ifOpen())
{
    setObjectName(QStringLiteral("W_Sites_Web"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 340);
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("Lst_Sites"));
    list->setGeometry(20, 20, 420, 300);
    auto *anchors = new Anchors(this);
    anchors->lock(list, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    Traduction();
}

void W_Sites_Web::Traduction()
{
    setWindowTitle(app().T(TextSiteFilesToDownload));
}
