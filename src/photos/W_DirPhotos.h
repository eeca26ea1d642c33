#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QToolButton;

// The small modal chooser of a flight's photo folder: the sub-folders of a folder, one click
// chooses one.
class W_DirPhotos : public QDialog, public SingleWindow<W_DirPhotos>
{
    Q_OBJECT

public:
    QString SelFolder; // the chosen folder's full path, empty when nothing was chosen

    QLabel *Label1() const { return label; }
    QListWidget *LsbPhotos() const { return list; }
    QToolButton *BevelButton1() const { return cancel; }

    // Lists the sub-folders of `folder`, waits for the user's choice and returns it (empty on a
    // cancel or a close).
    QString GetFolder(const QString &folder);
    // Fills the list without waiting (GetFolder's first steps).
    void fill(const QString &folder);

    void LsbPhotos_CellClick(int row);
    void BevelButton1_Action();

private:
    friend class SingleWindow<W_DirPhotos>;
    W_DirPhotos();

    QLabel *label;
    QListWidget *list;
    QToolButton *cancel;
};
