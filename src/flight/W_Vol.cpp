/*
 * Shows the figures of one flight in a read-only table and lets its site, country, comment and
 * glider be edited. The constructor lays out the widgets at fixed positions, and IniTrace must
 * then be called to fill them and to set the id of the flight being edited. OK writes the four
 * texts back under that id, rebuilds the main list and closes; Cancel closes without writing.
 */
#include "flight/W_Vol.h"

#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "flight/FlightSheet.h"
#include "flight/FlightWindows.h"
#include "flight/MainListHooks.h"
#include "logbook/LogbookSchema.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

W_Vol::W_Vol()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    installFlightMenus(this, 0);

    auto *panel = new QWidget(this);
    // Every widget below has this panel as its parent, so Qt deletes them with the window and no
    // destructor is needed.
    setCentralWidget(panel);
    figures = new QTableWidget(0, 1, panel);
    figures->setGeometry(20, 20, 267, 300);
    figures->horizontalHeader()->hide();
    figures->verticalHeader()->hide();
    figures->horizontalHeader()->setStretchLastSection(true);
    figures->setSelectionMode(QAbstractItemView::SingleSelection);
    figures->setSelectionBehavior(QAbstractItemView::SelectRows);
    figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figures->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    figures->setShowGrid(false);
    // The row height follows the font, with two pixels to spare, so larger system fonts are not
    // cut.
    figures->verticalHeader()->setDefaultSectionSize(figures->fontMetrics().height() + 2);
    label1 = new QLabel(panel);
    label1->setGeometry(317, 14, 100, 20);
    site = new QLineEdit(panel);
    site->setGeometry(317, 40, 219, 22);
    label2 = new QLabel(panel);
    label2->setGeometry(317, 65, 100, 20);
    country = new QLineEdit(panel);
    country->setGeometry(317, 89, 171, 22);
    label4 = new QLabel(panel);
    label4->setGeometry(317, 121, 193, 20);
    comment = new QTextEdit(panel);
    comment->setGeometry(317, 152, 331, 168);
    // The comment is loaded and saved as plain text, so pasted formatting is dropped at once
    // instead of disappearing on saving.
    comment->setAcceptRichText(false);
    lbEngin = new QLabel(panel);
    lbEngin->setGeometry(34, 340, 100, 20);
    lbEngin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    glider = new QLineEdit(panel);
    glider->setGeometry(146, 338, 132, 22);
    limitGliderTyping(glider);
    cancel = new QPushButton(QStringLiteral("Annuler"), panel);
    cancel->setGeometry(430, 341, 80, 20);
    ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setGeometry(532, 340, 80, 20);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    for (QLineEdit *field : {site, country, glider})
        keepUpperCase(field);
    setTabOrder(figures, site);
    setTabOrder(site, country);
    setTabOrder(country, comment);
    setTabOrder(comment, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, glider);
    // Without this, Tab would insert a tab character and the focus chain set above would stop in
    // the comment.
    comment->setTabChangesFocus(true);
    resize(668, 386 + menuWidget()->sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &W_Vol::Bt_OK_Action);
    connect(cancel, &QPushButton::clicked, this, &W_Vol::Bt_Cancel_Action);
    // Needs every label and button to exist. It gives the labels their first text and replaces the
    // captions the two buttons were created with.
    Traduction();
}

void W_Vol::Traduction()
{
    label1->setText(T(60));
    label2->setText(T(61));
    label4->setText(T(95));
    lbEngin->setText(T(9));
    cancel->setText(T(31));
    ok->setText(T(32));
}

void W_Vol::IniTrace(const TraceIGC &trace, qint64 flightId)
{
    // From here on OK saves into this flight, whatever row is selected elsewhere.
    editedId = flightId;
    // Dropping the old rows first lets a second call replace the figures instead of adding to
    // them. The table starts with one column; the second one holds the values.
    figures->setRowCount(0);
    figures->setColumnCount(2);
    for (const SheetFigure &f : flightSheetFigures(trace)) {
        const int row = figures->rowCount();
        figures->insertRow(row);
        auto *label = new QTableWidgetItem(T(f.labelRow));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        figures->setItem(row, 0, label);
        figures->setItem(row, 1, new QTableWidgetItem(f.value));
    }
    // Done after the rows are in, so the first column fits the longest label; the stretched last
    // section gives the rest of the width to the values.
    figures->resizeColumnToContents(0);
    if (const std::optional<SheetTexts> texts = loadSheetTexts(logbookDb(), flightId)) {
        site->setText(texts->site);
        country->setText(texts->country);
        comment->setPlainText(texts->comment);
        glider->setText(texts->glider);
    }
}

void W_Vol::Bt_OK_Action()
{
    // The id is -1 until IniTrace has run; OK on an unfilled sheet therefore writes nothing and
    // just closes.
    if (editedId >= 0) {
        QSqlError error;
        const SheetTexts texts{site->text(), country->text(), comment->toPlainText(), glider->text()};
        if (!saveSheetTexts(logbookDb(), editedId, texts, error))
            Message_OK(error.databaseText());
        // Comes after the save so that the rebuilt list can pick up the new texts. It receives
        // both the row noted at opening and the flight's id.
        rebuildMainList(pListeIndex, editedId);
    }
    close();
}

void W_Vol::Bt_Cancel_Action()
{
    close();
}
