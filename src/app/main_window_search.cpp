// The library's search: the words of the listed captures, read in the background, filter the list.
#include "app/main_window.h"

#include "base/guarded_handler.h"
#include "search/capture_indexer.h"
#include "search/search_index.h"
#include "search/search_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// Runs after the search box is created, since it connects to it. The index comes before the
// indexer, which is given a reference to it.
void TMainWindow::CreateSearch()
{
    FSearchIndex = std::make_unique<TSearchIndex>(TSearchIndex::DefaultFileName());
    FIndexer = new TCaptureIndexer(*FSearchIndex, this);
    connect(edtSearch, &QLineEdit::textChanged, this, Guarded(this, &TMainWindow::edtSearchChange));
    connect(FIndexer, &TCaptureIndexer::Progress, this, &TMainWindow::ShowIndexProgress);
    // Newly read words can bring a hidden entry into the result, so the filter runs again; without
    // a query there is nothing to update.
    connect(FIndexer, &TCaptureIndexer::Indexed, this, [this] {
        if (Searching())
            RunGuarded([this] { ApplySearch(); });
    });
    // Shares the progress label, so the next progress report replaces this text.
    connect(FIndexer, &TCaptureIndexer::DataMissing, this, [this](const QStringList &APackages) {
        lblSearchProgress->setText(
            QStringLiteral("文字認識のデータがありません：") + APackages.join(QStringLiteral(" ")));
        lblSearchProgress->show();
    });
}

// Passes the full path of every entry, including those the search hides.
void TMainWindow::IndexListedCaptures()
{
    QStringList files;
    for (int i = 0; i < lstImageFiles->count(); ++i)
        files << ImagePath(lstImageFiles->item(i)->text());
    FIndexer->Index(files);
}

// The kept entry goes first, or ApplySearch would still show it under the new query.
void TMainWindow::edtSearchChange()
{
    FKeptEntry.clear();
    ApplySearch();
}

// Spaces alone do not count as a query.
bool TMainWindow::Searching() const
{
    return !edtSearch->text().trimmed().isEmpty();
}

// Reads the hidden flags, so the result is as of the last ApplySearch.
QStringList TMainWindow::ShownNames() const
{
    QStringList names;
    for (int i = 0; i < lstImageFiles->count(); ++i)
        if (!lstImageFiles->item(i)->isHidden())
            names << lstImageFiles->item(i)->text();
    return names;
}

// Hides entries instead of removing them, so rows and the user's order stay unchanged.
void TMainWindow::ApplySearch()
{
    const QString query = SearchForm(edtSearch->text().trimmed());
    for (int i = 0; i < lstImageFiles->count(); ++i) {
        QListWidgetItem *item = lstImageFiles->item(i);
        const bool shown
            = query.isEmpty() || item->text() == FKeptEntry || FSearchIndex->Contains(ImagePath(item->text()), query);
        // Equal values mean the state is wrong: hidden and wanted, or visible and unwanted. Other
        // items are left untouched.
        if (item->isHidden() == shown)
            item->setHidden(!shown);
    }
    const QListWidgetItem *current = lstImageFiles->currentItem();
    if (!current || current->isHidden()) {
        // The current entry was filtered out, so the first visible one replaces it. With none
        // visible, VisibleRow gives -1 and SetCurrentEntry clears the preview and header.
        SetCurrentEntry(VisibleRow(-1, 1), false);
    } else {
        // The entry stays, so its picture is not loaded again; only its place and words may have
        // changed.
        ShowEntryHeader();
        ShowMatchingWords();
    }
}

void TMainWindow::ShowMatchingWords()
{
    const QString query = SearchForm(edtSearch->text().trimmed());
    const QListWidgetItem *current = lstImageFiles->currentItem();
    if (query.isEmpty() || !current) {
        lblSearchWords->clear();
        return;
    }
    // A capture kept in view while its words are read, or that turned out not to match, shows none.
    const QStringList words = MatchingWords(FSearchIndex->Words(ImagePath(current->text())), query);
    if (words.isEmpty())
        lblSearchWords->clear();
    else
        lblSearchWords->setText(QStringLiteral("一致：") + words.join(QStringLiteral("、")));
}

void TMainWindow::ShowIndexProgress(int ADone, int ATotal)
{
    // Shown at 3 of 10, hidden at 10 of 10, and also at 0 of 0.
    lblSearchProgress->setVisible(ADone < ATotal);
    lblSearchProgress->setText(QStringLiteral("文字を読み取り中 %1 / %2").arg(ADone).arg(ATotal));
}

// The search starts beside ARow, so -1 with step +1 begins at row 0, and the count with step -1
// begins at the last row. With rows 1 and 2 hidden, VisibleRow(0, 1) returns 3. It does not wrap
// around, and AStep must not be 0.
int TMainWindow::VisibleRow(int ARow, int AStep) const
{
    for (int row = ARow + AStep; row >= 0 && row < lstImageFiles->count(); row += AStep)
        if (!lstImageFiles->item(row)->isHidden())
            return row;
    return -1;
}
