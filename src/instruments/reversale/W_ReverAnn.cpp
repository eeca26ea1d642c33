/*
 * Lists the flights found in a card's track files and rewrites the yearly logbooks from those left
 * checked. Lit_Dossiers fills both the member rows and the table, and Comptage later pairs the
 * check marks with rows by index, so the two must stay in the same order and of the same length. A
 * scan replaces the card object and the rows together. Writing ends by closing the window, which
 * also deletes it.
 */
#include "instruments/reversale/W_ReverAnn.h"

#include "app/Openers.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/reversale/ReverAcces.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

W_ReverAnn::W_ReverAnn()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_ReverAnn"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    resize(422, 446);

    list = new QTableWidget(0, 2, this);
    placer.place(list, "Lsb_Traces", {20, 20, 382, 321});
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->setColumnWidth(0, 200);
    list->setColumnWidth(1, 180);

    read = placer.button(this, "pb_Lire", {61, 367, 80, 20}, QStringLiteral("Lire"));
    unselect = placer.button(this, "pb_Decoche", {162, 367, 101, 20}, QStringLiteral("Décocher"));
    write = placer.button(this, "pb_Write", {278, 367, 102, 20}, QStringLiteral("Ecrire"));
    purge = placer.make<QCheckBox>(this, "Ch_Purge", {74, 406, 277, 20});
    purge->setText(QStringLiteral("Purge des traces non sélectionnées"));
    // In a dialog, Enter would otherwise press one of these buttons, so a key typed in the list
    // could start a scan or a write.
    for (QPushButton *b : {read, unselect, write})
        b->setAutoDefault(false);
    // These make sense only with a filled list; Lit_Dossiers shows them at the end of a scan that
    // found a card.
    unselect->hide();
    write->hide();
    purge->hide();
    setTabOrder(list, unselect);
    setTabOrder(unselect, write);
    setTabOrder(write, read);
    setTabOrder(read, purge);

    connect(read, &QPushButton::clicked, this, &W_ReverAnn::pb_Lire_Action);
    connect(unselect, &QPushButton::clicked, this, &W_ReverAnn::pb_Decoche_Action);
    connect(write, &QPushButton::clicked, this, &W_ReverAnn::pb_Write_Action);
}

void W_ReverAnn::Traduction()
{
    read->setText(T(TextRead) + QStringLiteral(" VGP"));
    write->setText(T(TextWrite) + QStringLiteral(" VGP"));
    unselect->setText(T(TextUnselect));
    purge->setText(T(TextPurge));
}

void W_ReverAnn::pb_Lire_Action()
{
    Lit_Dossiers();
}

void W_ReverAnn::pb_Decoche_Action()
{
    for (int r = 0; r < list->rowCount(); ++r)
        list->item(r, 0)->setCheckState(Qt::Unchecked);
}

// Each row gets an item in column 0, which pb_Decoche_Action and checkMarks use without a null
// test.
void W_ReverAnn::addRow(const RebuildRow &row, bool checkable)
{
    const int r = list->rowCount();
    list->insertRow(r);
    auto *text = new QTableWidgetItem(LigneLsb(row.LigCarnet, row.LigFic, T(TextDuration)));
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (checkable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    // The state is set only for checkable rows, because an item that has one shows a box even
    // without the flag.
    if (checkable)
        text->setCheckState(Qt::Checked);
    list->setItem(r, 0, text);
    auto *path = new QTableWidgetItem(row.LigFic);
    path->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    list->setItem(r, 1, path);
}

void W_ReverAnn::Lit_Dossiers()
{
    // The old rows go before the card is looked for, so after a scan without a card Comptage finds
    // nothing to write.
    rows.clear();
    Rev = std::make_shared<Rever_Acces>();
    list->setRowCount(0);
    Rev->Detecte_SD();
    if (Rev->No_Volume < 0)
        return;
    Rev->Lit_VGP();
    Rev->Lit_SD();
    // Appends each readable track to rows and to the table in the order met. An unreadable one is
    // reported and the scan goes on with the next name.
    const auto scan = [this](const QStringList &names, const QString &folder, const QString &prefix) {
        for (const QString &name : names) {
            RebuildRow row;
            switch (readRebuildRow(folder, name, prefix, row, trackEnv)) {
            case RebuildRead::Row:
                rows.append(row);
                addRow(row, false);
                list->repaint(); // the flights appear while the scan goes on
                // Painting goes on but clicks are held back; otherwise a second press on the read
                // button would clear rows in the middle of this scan.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                break;
            case RebuildRead::Unreadable:
                Message_OK(T(TextUnreadableTrack));
                break;
            case RebuildRead::Skipped:
                break;
            }
        }
    };
    scan(Rev->Tb_Log, Rev->fRepLog, QStringLiteral("LOG"));
    scan(Rev->Tb_Compet, Rev->fRepCompet, QStringLiteral("COMPET"));
    sortRebuildRows(rows);
    // The table still has the scan's order, so it is emptied and filled again from the sorted
    // rows, this time with boxes; row r is then rows[r].
    list->setRowCount(0);
    for (const RebuildRow &row : std::as_const(rows))
        addRow(row, true);
    // The row text with its box is wider than the layout's 200 in some languages: it is never cut.
    list->resizeColumnToContents(0);
    list->setColumnWidth(0, std::max(list->columnWidth(0), 200));
    list->resizeColumnToContents(1);
    // The second column takes what the first leaves, or more when a path needs it: with a viewport
    // of 380 and a first column of 200 it is at least 180 wide.
    list->setColumnWidth(1, std::max(list->columnWidth(1), list->viewport()->width() - list->columnWidth(0)));
    unselect->show();
    write->show();
    purge->show();
}

QList<bool> W_ReverAnn::checkMarks() const
{
    QList<bool> marks;
    for (int r = 0; r < list->rowCount(); ++r)
        marks << (list->item(r, 0)->checkState() == Qt::Checked);
    return marks;
}

// The guard covers a write before any scan and a scan that found no flight. The logbooks are
// written before any track is deleted. The leading colons reach the free function, whose name this
// method hides.
void W_ReverAnn::Comptage()
{
    if (rows.isEmpty() || !Rev)
        return;
    setCursor(Qt::WaitCursor);
    const RebuildPlan plan = ::Comptage(rows, checkMarks(), purge->isChecked());
    for (const RebuildYear &year : plan.years)
        Ann_Txt_Ecriture(*Rev, year);
    for (const QString &path : plan.purge)
        Del_Trace(*Rev, path);
    unsetCursor();
}

void W_ReverAnn::pb_Write_Action()
{
    Comptage();
    // The flight window, when it exists, reads its year again.
    Openers::open(QStringLiteral("W_Reversale.Display"), QStringLiteral("true"));
    // Closing comes last: the window deletes itself then, and the flight window has to find the
    // new files already written.
    close();
}
