/*
 * Asks for an airspace file through a replaceable chooser kept in a function-level static, and
 * falls back to Qt's file dialogs while that chooser is empty.
 */
#include "airspace/AirspaceFileDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace {
AirspaceFileChooser &chooserSeam()
{
    // Built empty on first use, so setting it does not depend on start-up order.
    static AirspaceFileChooser chooser;
    return chooser;
}
} // namespace

void setAirspaceFileChooser(AirspaceFileChooser chooser)
{
    chooserSeam() = std::move(chooser);
}

QString chooseAirspaceFile(const AirspaceFileAsk &ask)
{
    if (chooserSeam())
        return chooserSeam()(ask);
    QWidget *parent = QApplication::activeWindow();
    return ask.save ? QFileDialog::getSaveFileName(parent, ask.title, ask.folder, ask.filter)
                    : QFileDialog::getOpenFileName(parent, ask.title, ask.folder, ask.filter);
}
