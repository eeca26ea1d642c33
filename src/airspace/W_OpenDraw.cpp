/*
 * Shows the zones drawn on the map in an editable table and saves them as a file. The rows are
 * filled from the library's Tb_ZA, edited in the table's cells, and go back into Tb_ZA through
 * Verif_Lsz() when the user confirms. The text to save is made from Tb_ZA and not from the table,
 * so that check has to run first. Closing the window deletes it, and the next fill() starts from
 * the library's list again.
 */
#include "airspace/W_OpenDraw.h"

#include "airspace/AirspaceFileDialog.h"
#include "airspace/AirspaceFiles.h"
#include "airspace/OpenAirLib.h"
#include "app/App.h"
#include "app/TextRows.h"
#include "app/TextRows.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"

#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
const QString Placeholder = QStringLiteral("...");

// The class cell: the class, and a small black triangle in the top right corner that says a
// click opens the class menu.
class ClassCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect r = option.rect;
        // The tip points down. In a cell whose right edge is 237 and top is 0 the corners are
        // (227,1), (237,1) and (232,10).
        const QPolygon triangle({QPoint(r.right() - 10, r.top() + 1), QPoint(r.right(), r.top() + 1),
                                 QPoint(r.right() - 5, r.top() + 10)});
        // The view paints its other cells with the same painter, so the black pen and brush must
        // not leak out of this one.
        painter->save();
        painter->setPen(Qt::black);
        painter->setBrush(Qt::black);
        painter->drawPolygon(triangle);
        painter->restore();
    }
};

QTableWidgetItem *textCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}
} // namespace

W_OpenDraw::W_OpenDraw() : QWidget(nullptr, Qt::Window)
{
    Placer placer;
    // The object does not outlive its closing, so no pointer to the dialog may be kept across
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_OpenDraw"));
    setWindowTitle(QString());
    resize(479, 360);

    list = new QTableWidget(0, 4, this);
    placer.place(list, "Lsz", {20, 20, 439, 280});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed);
    // The table does not take ownership of a delegate, so the table is made its parent to have it
    // deleted in time.
    list->setItemDelegateForColumn(ClassColumn, new ClassCellDelegate(list));
    // The widths add up to 414 of the table's 439 pixels, which leaves 25 for the frame and the
    // scroll bar that is always shown.
    const int widths[] = {150, 88, 88, 88};
    for (int col = 0; col < 4; ++col)
        list->setColumnWidth(col, widths[col]);
    connect(list, &QTableWidget::cellClicked, this, &W_OpenDraw::classMenu);

    ok = placer.button(this, "Bt_OK", {359, 318, 100, 22}, QStringLiteral("zEnregistrer"));
    ok->setAutoDefault(false);
    cancel = placer.button(this, "Bt_Cancel", {247, 318, 100, 22}, QStringLiteral("zAnnuler"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { Bt_OK_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Bt_Cancel_Action(); });
    fill();
}

void W_OpenDraw::fill()
{
    const App &a = app();
    list->setHorizontalHeaderLabels({a.T(TextName), a.T(TextClass), a.T(TextFloor), a.T(TextCeiling)});
    const QList<ZA> &zones = openAirLib().Tb_ZA;
    // Going through zero rows deletes the old items, so nothing typed for an earlier drawing
    // survives in a row that is used again.
    list->setRowCount(0);
    list->setRowCount(int(zones.size()));
    for (int row = 0; row < zones.size(); ++row) {
        list->setItem(row, NameColumn, textCell(zones[row].Name));
        auto *classCell = new QTableWidgetItem();
        // Not editable, unlike the other three cells: the class can only come from the menu,
        // through setRowClass().
        classCell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        list->setItem(row, ClassColumn, classCell);
        setRowClass(row, QStringLiteral("CTR"));
        list->setItem(row, FloorColumn, textCell(Placeholder));
        list->setItem(row, CeilingColumn, textCell(Placeholder));
    }
}

void W_OpenDraw::Traduction()
{
    cancel->setText(app().T(TextCancel));
    ok->setText(app().T(TextOk));
}

void W_OpenDraw::setRowClass(int row, const QString &classe)
{
    // The class is kept in the item's data as well as in its text, and rowClass() reads the data.
    // Both are set here so that they stay equal.
    if (QTableWidgetItem *cell = list->item(row, ClassColumn)) {
        cell->setData(ClassRole, classe);
        cell->setText(classe);
    }
}

QString W_OpenDraw::rowClass(int row) const
{
    const QTableWidgetItem *cell = list->item(row, ClassColumn);
    return cell ? cell->data(ClassRole).toString() : QString();
}

void W_OpenDraw::classMenu(int row, int column)
{
    if (column != ClassColumn || row < 0 || row >= list->rowCount())
        return;
    list->selectRow(row);
    QMenu menu(this);
    for (const QString &classe : drawnZoneClasses())
        menu.addAction(classe);
    // exec() returns null when the menu is dismissed without a choice, and the row then keeps its
    // class.
    if (const QAction *chosen = menu.exec(QCursor::pos()))
        setRowClass(row, chosen->text());
}

QList<DrawnZoneRow> W_OpenDraw::rows() const
{
    QList<DrawnZoneRow> out;
    const auto text = [this](int row, int col) {
        const QTableWidgetItem *cell = list->item(row, col);
        // A missing cell counts as empty text, while an untouched floor or ceiling is handed on as
        // "...".
        return cell ? cell->text() : QString();
    };
    for (int row = 0; row < list->rowCount(); ++row)
        out.append({text(row, NameColumn), rowClass(row), text(row, FloorColumn), text(row, CeilingColumn)});
    return out;
}

bool W_OpenDraw::Verif_Lsz()
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    return ::Verif_Lsz(rows(), openAirLib().Tb_ZA);
}

void W_OpenDraw::Save_Disk()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Puts the typed values into Tb_ZA, from which drawnZonesText() builds the text below. An
    // incomplete row ends the dialog without a file.
    if (!Verif_Lsz()) {
        Message_OK(app().T(TextIncomplete));
        close();
        return;
    }
    const QString text = drawnZonesText(openAirLib().Tb_ZA, now);
    if (app().Wpath.trimmed().isEmpty() || !QFileInfo(app().Wpath).isDir()) {
        Message_OK(app().T(TextAccessProblem));
        close();
        return;
    }
    const QString folder = airspaceFolder();
    const QString chosen = folder.isEmpty() ? QString()
                                            : chooseAirspaceFile({true, QString(), folder, QStringLiteral("txt (*.txt);;fsa (*.fsa)")});
    // No airspace folder or no chosen name both arrive here as an empty string: nothing is written
    // and no message is shown.
    if (!chosen.isEmpty()) {
        try {
            writeDrawnZonesFile(chosen, text);
        } catch (const FileWriteError &) {
            Message_OK(app().T(TextAccessProblem));
        }
    }
    // With WA_DeleteOnClose the deletion is deferred to the event loop, so returning through
    // members after close() still works.
    close();
}
