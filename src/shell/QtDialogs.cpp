/*
 * Shows modal questions and returns the answer as a plain value. Each alert method builds an
 * Alert, adds its buttons in the roles it needs, runs it and compares the pressed button with the
 * stored pointers. The folder chooser works alone, on a QFileDialog.
 */
#include "shell/QtDialogs.h"

#include "app/TextRows.h"
#include "app/Texts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The box owns its buttons, so the pointers are good only while the Alert lives. A caller must set
// action before run(); cancel and alternate may stay null.
struct Alert
{
    QMessageBox box;
    QPushButton *action = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *alternate = nullptr;

    explicit Alert(const QString &message)
    {
        box.setIcon(QMessageBox::Warning);
        // Messages carry database errors, server answers and paths: never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(message);
        box.setWindowModality(Qt::ApplicationModal);
    }

    QAbstractButton *run()
    {
        box.setDefaultButton(action);
        // Without a cancel button Escape counts as the action, so messageOk can always be
        // dismissed from the keyboard.
        box.setEscapeButton(cancel ? cancel : action);
        box.exec();
        return box.clickedButton();
    }
};
} // namespace

void QtDialogs::messageOk(const QString &message)
{
    Alert alert(message);
    alert.action = alert.box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.run();
}

bool QtDialogs::questionYesNo(const QString &message)
{
    Alert alert(message);
    alert.action = alert.box.addButton(T(TextYes), QMessageBox::AcceptRole);
    alert.cancel = alert.box.addButton(T(TextNo), QMessageBox::RejectRole);
    return alert.run() == alert.action;
}

// Gives 2 for Yes, 1 for No and 0 for Cancel. Escape is tied to the No button, so it gives 1 and
// not 0.
int QtDialogs::questionThree(const QString &message)
{
    Alert alert(message);
    alert.action = alert.box.addButton(T(TextYes), QMessageBox::AcceptRole);
    alert.cancel = alert.box.addButton(T(TextNo), QMessageBox::RejectRole);
    alert.alternate = alert.box.addButton(T(TextCancel), QMessageBox::DestructiveRole);
    QAbstractButton *pressed = alert.run();
    if (pressed == alert.action)
        return 2;
    if (pressed == alert.cancel)
        return 1;
    return 0;
}

bool QtDialogs::noteTwoButtons(const QString &title, const QString &message, const QString &action,
                               const QString &alternate)
{
    Alert alert(message);
    alert.box.setIcon(QMessageBox::Information);
    alert.box.setWindowTitle(title);
    // No cancel button: Escape takes the default, which never quits.
    alert.action = alert.box.addButton(action, QMessageBox::AcceptRole);
    alert.alternate = alert.box.addButton(alternate, QMessageBox::RejectRole);
    // Only a press of the alternate button gives false.
    return alert.run() != alert.alternate;
}

// An empty button text keeps the dialog's own caption. An empty result means that no folder was
// chosen.
QString QtFolderChooser::chooseFolder(const QString &prompt, const QString &button, const QString &start)
{
    QFileDialog dialog(QApplication::activeWindow(), prompt, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!button.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, button);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
